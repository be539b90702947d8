#include "window/tform1.h"

// The message boxes and the file dialog the window asks through, which a test replaces.

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "window/qt_geometry.h"

std::unique_ptr<QMessageBox> TForm1::MakeMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box->adjustSize();
    // The box's own frame is known only once it is shown; it gets the same decoration as
    // the window it belongs to.
    const QMargins frame = parent ? FrameOf(parent->window()) : QMargins();
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        box->move(CentredFrameOrigin(screen->geometry(), box->size(), frame));
    return box;
}

QPoint CentredFrameOrigin(const QRect& screen, const QSize& size, const QMargins& frame)
{
    const QSize outer = size.grownBy(frame);
    return screen.topLeft() + QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
}

void TForm1::ShowMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    MakeMessageBox(parent, title, text)->exec();
}

void TForm1::ShowErrorBox(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, ErrorBoxText(text));
}

QString TForm1::ErrorBoxText(const QString& text)
{
    return QString(text).replace(QLatin1Char('-'), QChar(0x2011));
}

QString TForm1::ChooseFileDialog(QWidget* parent, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, QString(), suggested, filter);
}
