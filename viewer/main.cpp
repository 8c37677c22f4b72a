#include "common/Forms.h"
#include "startup/frmFlash.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

namespace {
void Describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Marlinex: spare-parts catalogues of bulldozers (推土机电子零件目录)"));
    parser.addHelpOption();
    parser.addVersionOption();
}

// --help and --version answer on standard output before any window system is needed.
void AnswerInformationOptions(int argc, char** argv)
{
    if (argc < 2) return;
    QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    Describe(parser);
    parser.parse(QCoreApplication::arguments());   // Qt's own window options are not known here
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Marlinex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARLINEX_VERSION));
    AnswerInformationOptions(argc, argv);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    Describe(parser);
    parser.process(app);   // anything left that is not an option of Qt's is an error
    QGuiApplication::setDesktopFileName(QStringLiteral("example.marlinex.Marlinex"));
    // The installed icon when the theme has it; none is needed to start.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("example.marlinex.Marlinex")));
    Forms::get<frmFlash>();
    return app.exec();
}
