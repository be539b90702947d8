/*
 * Exports the chart or the dependence chart to the clipboard or to a file. The Save functions ask
 * for a path through chooseFile_ and treat an empty answer as a cancel. The Write functions hand
 * the bytes to WriteFile, which writes through QSaveFile and reports a failed step through
 * showError_ in the window's language. Each Write function returns whether the file was written.
 */
#include "window/tform1.h"

// The chart's and the dependence chart's exports: to the clipboard, or to a file written
// whole or not at all.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>

#include <optional>

#include "run/csv.h"
#include "run/netlist.h"
#include "window/chart.h"
#include "window/dependence_panel.h"
#include "window/report_pdf.h"
#include "window/save_failure.h"

void TForm1::CopyChart()
{
    QGuiApplication::clipboard()->setImage(Chart1->grab().toImage());
}

QString TForm1::AskForFile(const QString& name, const QString& suffix)
{
    // Falls back to the home folder when no documents folder is known.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString filter = QString::fromStdString(
        Text(language(), Msg::FileFilter, {suffix.toUpper().toStdString(), suffix.toStdString()}));
    // The dialog is offered the full path folder/name.suffix, for example a Documents path ending
    // in "/pontel.csv".
    return chooseFile_(this, folder + '/' + name + '.' + suffix, filter);
}

void TForm1::SaveExport(ChartCommand command)
{
    const QString path = AskForFile(QString::fromStdString(Layout().programName).toLower(),
                                    QString::fromLatin1(ChartCommandOf(command).suffix));
    if (!path.isEmpty())
        WriteExport(command, path);
}

void TForm1::SaveDependenceExport(const QString& suffix)
{
    // Named after what it shows: "pontel-c1-uout_ripple_pp_V.csv".
    const QString name = QString::fromStdString(Layout().programName).toLower() + '-' +
                         QString::fromStdString(dependencePanel_->parameter()) + '-' + QString::fromStdString(dependencePanel_->figure());
    const QString path = AskForFile(name, suffix);
    if (!path.isEmpty())
        WriteDependenceExport(suffix, path);
}

bool TForm1::WriteDependenceExport(const QString& suffix, const QString& path)
{
    return WriteFile(path, [&](QIODevice& file) {
        // PNG is an image of the dependence chart; "svg" is the chart's SVG text; any other suffix
        // writes the CSV.
        if (suffix == QLatin1String("png"))
            return dependencePanel_->chart()->grab().toImage().save(&file, "PNG");
        const std::string text = suffix == QLatin1String("svg") ? dependencePanel_->chart()->svg() : dependencePanel_->csv();
        // Succeeds only if write reports every byte written.
        return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    });
}

bool TForm1::WriteExport(ChartCommand command, const QString& path)
{
    // Null when nothing is pinned; TraceCsv then gets the current run alone.
    const Run* pinned = lab_.pinned() ? &lab_.pinned()->run() : nullptr;
    return WriteFile(path, [&](QIODevice& file) {
        std::string text;
        switch (command) {
        case ChartCommand::SavePng: return Chart1->grab().toImage().save(&file, "PNG");
        case ChartCommand::Report:
            return WriteReportPdf(file, CurrentReport(),
                                  {*Chart1, Layout(), lab_.run().captions(), font(), style()->standardPalette()});
        case ChartCommand::SaveSvg: text = Chart1->svg(); break;
        case ChartCommand::SaveCsv: text = TraceCsv(lab_.run(), pinned); break;
        case ChartCommand::SaveNetlist: text = Netlist(lab_.run(), lab_.positions()); break;
        // Commands that are not file exports leave text empty.
        default: break;
        }
        return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    });
}

bool TForm1::WriteFile(const QString& path, const std::function<bool(QIODevice& file)>& write)
{
    // QSaveFile writes beside the file and renames only a whole one into place, so a failure
    // leaves any earlier file as it was.
    QSaveFile file(path);
    // Holds the first step that failed; later steps are skipped once one fails.
    std::optional<SaveStep> failed;
    if (!file.open(QIODevice::WriteOnly)) {
        failed = SaveStep::Open;
    } else if (!write(file)) {
        failed = SaveStep::Write;
        // Cancelling discards the partial file, so any earlier file stays in place.
        file.cancelWriting();
    } else if (!file.commit()) {
        failed = SaveStep::Commit;
    }
    if (!failed)
        return true;
    // The reason in the window's language and the user's terms, about the file they chose.
    const Msg reason = SaveFailureReason(SaveFactsOf(path, *failed, file.error()));
    showError_(this, QString::fromStdString(Layout().programName),
               QString::fromStdString(Text(language(), Msg::SaveFailed,
                                           {QDir::toNativeSeparators(path).toStdString(), Text(language(), reason)})));
    return false;
}
