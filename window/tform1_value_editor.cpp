#include "window/tform1.h"

// A value typed in place of a slider: the field, its keys and its focus.

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QTimer>

#include <utility>
#include <variant>

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == valueEditor_) {
        const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        const bool focus = event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn;
        const Qt::FocusReason reason = focus ? static_cast<QFocusEvent*>(event)->reason() : Qt::OtherFocusReason;
        // The window losing the keyboard keeps the field: a refusal's message box takes it while
        // the field's own Enter is still being handled, and the field is open again after it.
        if (escape || (event->type() == QEvent::FocusOut && reason != Qt::ActiveWindowFocusReason &&
                       reason != Qt::PopupFocusReason)) {
            std::exchange(valueEditor_, nullptr)->deleteLater();
            if (escape)
                sliders_.at(editedInput_)->setFocus();
            return escape;
        }
        // Back with the window, its text to be typed over: selected after the field's own
        // answer to the window's activation, which clears a selection.
        if (event->type() == QEvent::FocusIn && reason == Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, valueEditor_, &QLineEdit::selectAll);
        return false;
    }
    const auto edits = editsValueOf_.find(watched);
    if (edits != editsValueOf_.end()) {
        const bool enter = event->type() == QEvent::KeyPress && qobject_cast<QSlider*>(watched) &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (enter || event->type() == QEvent::MouseButtonDblClick) {
            EditValue(edits->second);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::EditValue(Input input)
{
    QSlider* slider = sliders_.at(input);
    const SliderParam& s = SliderOf(input);
    delete std::exchange(valueEditor_, nullptr);
    editedInput_ = input;
    valueEditor_ = new QLineEdit(this);
    // Named after its slider, for a test to find.
    valueEditor_->setObjectName(QStringLiteral("ValueEditor:") + QLatin1String(s.name));
    valueEditor_->setAccessibleName(slider->accessibleName());
    valueEditor_->setGeometry(slider->geometry());
    valueEditor_->installEventFilter(this);
    connect(valueEditor_, &QLineEdit::returnPressed, this, [this, input, slider] {
        if (ApplyTypedValue(input, valueEditor_->text())) {
            // Closed here, not by its losing the focus: a window the desktop has not given the
            // keyboard back after a refusal's box sends the field no focus-out.
            std::exchange(valueEditor_, nullptr)->deleteLater();
            slider->setFocus();
        } else if (valueEditor_) {
            valueEditor_->selectAll();
        }
    });
    valueEditor_->show();
    // Focused before it holds any text: a screen reader takes the field from its first event,
    // and only a focus makes it say the field's name.
    valueEditor_->setFocus();
    valueEditor_->setText(
        QString::fromStdString(OptionText(s, slider->value())).replace('.', locale().decimalPoint()));
    valueEditor_->selectAll();
}

bool TForm1::ApplyTypedValue(Input input, const QString& text)
{
    const std::variant<int, std::string> typed = lab_.TypedValue(input, text.toStdString());
    if (const std::string* refused = std::get_if<std::string>(&typed)) {
        showError_(this, QString::fromStdString(Layout().programName), QString::fromStdString(*refused));
        return false;
    }
    sliders_.at(input)->setValue(std::get<int>(typed));
    return true;
}
