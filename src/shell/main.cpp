// orvanta-viewer [BASE_FOLDER] [TURN_FILE] [--screenshot FILE.png [--label-boxes FILE.json]]
//                [--size WxH] [--scale S] [--window-shot FILE.png] | --help | --version
//
// Opens the main window with TURN_FILE (a path, or a name in the base folder's Turns/); without
// it the window asks for a turn, and the program ends when none is chosen. A turn file alone (as
// a file manager passes it) brings its base folder: the one above the Turns/ folder it lies in
// (ReadTurnArguments); an orders file opens the report beside it. With --screenshot
// the map of TURN_FILE, else of the newest turn report in Turns/, is painted once at the given
// size (default 1280 x 800) into FILE.png and the program ends; this also works without a
// display (QT_QPA_PLATFORM=offscreen); --label-boxes also writes where each text of the
// picture went (a JSON array of {x, y, width, height, text, kind}). --scale replaces the fitted
// zoom. With --window-shot the viewer starts as usual, opens the configuration window beside
// the map, saves a picture of the whole screen into FILE.png after a second and ends (it needs
// a display, such as Xvfb).

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "config/MapOptions.h"
#include "game/TurnFiles.h"
#include "game/Vocabulary.h"
#include "mailbox/MailboxProtocol.h"
#include "session/GameState.h"
#include "session/TurnLoader.h"
#include "shell/OVSplash.h"
#include "shell/OVViewerU.h"
#include "shell/OvApplication.h"
#include "starmap/ThreeD.h"
#include "windows/OVConfigForm.h"
#include "windows/QSettingsStore.h"

namespace {

struct Arguments {
    std::vector<std::string> positional;
    QString screenshot, labelBoxes, windowShot;
    int width = 1280, height = 800;
    double scale = 0;
};

/// The command line's options, each with what it does; --help prints them.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the program's version and exit.")};
    QCommandLineOption screenshot{
        QStringLiteral("screenshot"),
        QStringLiteral(
            "Paint the map of TURN_FILE (else of the newest turn report in BASE_FOLDER/Turns/) once "
            "into FILE (PNG) and exit; works without a display (QT_QPA_PLATFORM=offscreen)."),
        QStringLiteral("FILE")};
    QCommandLineOption labelBoxes{
        QStringLiteral("label-boxes"),
        QStringLiteral("With --screenshot: also write into FILE (JSON) each text drawn on the map: its box "
                       "in the picture's pixels, its text and its kind, as [{\"x\", \"y\", \"width\", "
                       "\"height\", \"text\", \"kind\"}]."),
        QStringLiteral("FILE")};
    QCommandLineOption size{QStringLiteral("size"),
                            QStringLiteral("The picture's size for --screenshot (default 1280x800)."),
                            QStringLiteral("WxH")};
    QCommandLineOption scale{
        QStringLiteral("scale"),
        QStringLiteral("The map's zoom (above 0, at most 1000) in place of the fitted one."),
        QStringLiteral("S")};
    QCommandLineOption windowShot{
        QStringLiteral("window-shot"),
        QStringLiteral("Start as usual, open the configuration window, save a picture of the whole screen "
                       "into FILE (PNG) after a second and exit; needs a display."),
        QStringLiteral("FILE")};

    CommandLine() {
        // "-h" and "-v" as well as "--help" and "--version"; a word after one dash is never
        // taken for a row of letters ("-reverse" is not "-v").
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QStringLiteral(
            "Orvanta Viewer: shows the turn reports of the Orvanta space strategy game on a\n"
            "3-D star map and writes the player's orders.\n\n"
            "BASE_FOLDER holds Turns/ with the turn files (default: the program's folder when it\n"
            "is writable and not installed, else $XDG_DATA_HOME/orvanta-viewer). TURN_FILE is a\n"
            "path or a file name in BASE_FOLDER/Turns/; without it the viewer asks for a turn.\n"
            "A TURN_FILE alone (an existing file or a name ending in .OVT) opens with the folder\n"
            "above its Turns/ folder as BASE_FOLDER (the default when it lies elsewhere). An\n"
            "orders file (...B.OVT) opens the turn report beside it (...A.OVT).\n"
            "Error and profile logs go to $XDG_STATE_HOME/orvanta-viewer\n"
            "(~/.local/state/orvanta-viewer), or to BASE_FOLDER when it is the program's own."));
        parser.addOptions({help, version, screenshot, labelBoxes, size, scale, windowShot});
        parser.addPositionalArgument(QStringLiteral("BASE_FOLDER"), QStringLiteral("The folder with Turns/."),
                                     QStringLiteral("[BASE_FOLDER]"));
        parser.addPositionalArgument(QStringLiteral("TURN_FILE"),
                                     QStringLiteral("The turn report (or its orders file) to open."),
                                     QStringLiteral("[TURN_FILE]"));
    }

    QString HelpText() const {
        // Without an application object the parser does not know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QString::fromLatin1(kProgram));
        return text;
    }

    static constexpr const char* kProgram = "orvanta-viewer";
};

/// Reads the arguments; an empty error when they are sound.
QString Parse(CommandLine& cl, const QStringList& args, Arguments& a) {
    if (!cl.parser.parse(args)) return cl.parser.errorText();
    const QStringList positional = cl.parser.positionalArguments();
    if (positional.size() > 2)
        return QStringLiteral("Too many arguments: %1").arg(positional.mid(2).join(u' '));
    for (const QString& p : positional) a.positional.push_back(p.toStdString());
    a.screenshot = cl.parser.value(cl.screenshot);
    a.windowShot = cl.parser.value(cl.windowShot);
    a.labelBoxes = cl.parser.value(cl.labelBoxes);
    if (!a.labelBoxes.isEmpty() && a.screenshot.isEmpty())
        return QStringLiteral("--label-boxes needs --screenshot");
    if (cl.parser.isSet(cl.size)) {
        const auto m =
            QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(cl.parser.value(cl.size));
        if (!m.hasMatch()) return QStringLiteral("--size takes WIDTHxHEIGHT, such as 1280x800");
        a.width = std::clamp(m.captured(1).toInt(), 1, 8192);
        a.height = std::clamp(m.captured(2).toInt(), 1, 8192);
    }
    if (cl.parser.isSet(cl.scale)) {
        bool ok = false;
        a.scale = cl.parser.value(cl.scale).toDouble(&ok);
        if (!ok || !(a.scale > 0 && a.scale <= 1000))
            return QStringLiteral("--scale takes a number above 0, at most 1000");
    }
    return {};
}

/// The turn file to open: the argument as a path or as a name in the turns folder, else the
/// newest report ("A" file) in the turns folder; empty when there is none.
std::string TurnToOpen(const std::string& arg, const ov::Folders& dirs) {
    if (!arg.empty()) {
        if (QFileInfo::exists(QString::fromStdString(arg))) return arg;
        const QString inTurns =
            QDir(QString::fromStdString(dirs.TurnsFolder)).filePath(QString::fromStdString(arg));
        return QFileInfo::exists(inTurns) ? inTurns.toStdString() : arg;
    }
    QDir turns(QString::fromStdString(dirs.TurnsFolder));
    const QStringList reports = turns.entryList({QStringLiteral("OV*A.OVT")}, QDir::Files, QDir::Name);
    return reports.isEmpty() ? std::string() : turns.filePath(reports.last()).toStdString();
}

/// Writes the texts of the map's last paint into file as a JSON array of {x, y, width, height,
/// text, kind}, the boxes in the picture's pixels (ratio per map pixel). True when written.
bool WriteLabelBoxes(ov::TThreeD& map, const QString& file, int ratio) {
    try {
        nlohmann::json boxes = nlohmann::json::array();
        for (const auto& d : map.Painter().Labels().DrawnLabels())
            boxes.push_back({{"x", d.Box.X * ratio},
                             {"y", d.Box.Y * ratio},
                             {"width", d.Box.W * ratio},
                             {"height", d.Box.H * ratio},
                             {"text", *d.Text},
                             {"kind", ov::LabelKindName(d.Kind)}});
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        const std::string text = boxes.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    } catch (const std::exception&) {
        return false;
    }
}

/// The picture of the README: the configuration window open over the started viewer, the whole
/// screen saved into file after a second. 0 when it was written.
int WindowShot(ov::TForm1& form, const QString& file) {
    form.move(0, 0);
    form.tbConfig->trigger();
    ov::TfrmConfig& config = form.frmConfig();
    config.move(form.frameGeometry().right() - config.frameGeometry().width() - 16, 90);
    int rc = 1;
    QTimer::singleShot(1000, [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!shot.isNull() && shot.save(file, "PNG")) {
            rc = 0;
        } else {
            std::fprintf(stderr, "cannot take or write %s\n", qPrintable(file));
        }
        QApplication::exit(rc);
    });
    QApplication::exec();
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    {
        // --help and --version are answered before Qt looks for a display.
        CommandLine cl;
        QStringList raw;
        for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
        cl.parser.parse(raw);
        if (cl.parser.isSet(cl.help)) {
            std::fputs(qPrintable(cl.HelpText()), stdout);
            return 0;
        }
        if (cl.parser.isSet(cl.version)) {
            std::printf("%s %s\n", CommandLine::kProgram, ov::VersionText().c_str());
            return 0;
        }
    }
    ov::KeepMemoryBetweenTurns();
    ov::OvApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta Viewer"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    // Qt's own options (-platform, -style ...) are gone from the arguments now.
    CommandLine cl;
    Arguments args;
    if (const QString error = Parse(cl, QApplication::arguments(), args); !error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for the options.\n", CommandLine::kProgram,
                     qPrintable(error), CommandLine::kProgram);
        return 2;
    }
    const std::string programFolder = QApplication::applicationDirPath().toStdString();
    const ov::TurnArguments named = ov::ReadTurnArguments(args.positional);
    const std::string base = ov::ChooseBaseFolder(named.BaseFolder, programFolder);
    ov::TDiagnosticsOptions diag;
    diag.Sampler = args.screenshot.isEmpty();
    const std::string diagFolder = ov::DiagnosticsFolder(base, programFolder);
    app.StartDiagnostics(diagFolder, diag);
    ov::SetErrorFileFolder(diagFolder);

    ov::GameState g;
    // A screenshot only reads: it makes no folder.
    if (const std::string err = ov::SetUpFolders(base, g.Dirs, args.screenshot.isEmpty()); !err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        if (args.screenshot.isEmpty())
            QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromStdString(err));
        return 1;
    }
    ov::TMapOptions options;

    if (args.screenshot.isEmpty()) {
        // The viewer: the main window asks for a turn unless one is named on the command line.
        ov::QSettingsStore store;
        ov::TForm1 form(g, options, store);
        // The turn mailbox: its address and an extra certificate authority from the ini file
        // named after the program.
        const QFileInfo program(QCoreApplication::applicationFilePath());
        const std::string ini = program.dir().filePath(program.completeBaseName() + ".ini").toStdString();
        ov::MailboxConnection connection;
        connection.BaseUrl = ov::MailboxBaseUrl(ini);
        connection.CaFile = ov::MailboxCaFile(ini);
        const ov::TProtector protector;
        ov::TMailbox mailbox(store, protector, g, connection);
        form.SetMailbox(&mailbox);
        form.resize(1280, 800);
        {
            // The splash stays until the first turn is chosen and open.
            ov::TfrmSplash splash;
            if (args.windowShot.isEmpty()) splash.FadeIn();
            form.show();
            form.Start(named.TurnFile.empty() ? std::string() : TurnToOpen(named.TurnFile, g.Dirs));
        }
        if (args.scale > 0) {
            g.Map.SetScale(static_cast<float>(args.scale));
            form.RefreshStatus();
        }
        if (form.QuitAtStart) return 0;
        if (!args.windowShot.isEmpty()) return WindowShot(form, args.windowShot);
        return app.exec();
    }

    // The main window's settings for the map.
    g.Map.FBackColor = 0x000000;
    g.Map.SetInterval(50);
    g.Map.FSpeed = 1;
    std::vector<std::string> messages;
    const std::string turn = TurnToOpen(named.TurnFile, g.Dirs);
    bool loaded = true;
    if (!turn.empty()) {
        const ov::LoadResult r = ov::LoadTurnFile(g, turn);
        if (!r.Found) messages.push_back("Turn file not found: " + turn);
        messages.insert(messages.end(), r.Messages.begin(), r.Messages.end());
        loaded = r.Complete;
    }
    // A turn that did not load has no picture: the reason, and a failure.
    if (!loaded) {
        for (const auto& m : messages) std::fprintf(stderr, "%s\n", m.c_str());
        return 1;
    }
    if (args.scale > 0) g.Map.FScale = static_cast<float>(args.scale);

    // The screenshot: the map of the turn, painted once, without the stored settings.
    {
        for (const auto& m : messages) std::fprintf(stderr, "%s\n", m.c_str());
        ov::TThreeD map(g, options);
        map.SetFontName(options.EmpireFont);
        map.StopTimers();
        map.resize(args.width, args.height);
        map.ResizeMe();
        map.ErrorBox = [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
        map.Paint();
        if (!map.BackPlane.save(args.screenshot, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args.screenshot));
            return 1;
        }
        if (!args.labelBoxes.isEmpty() && !WriteLabelBoxes(map, args.labelBoxes, map.PictureRatio())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args.labelBoxes));
            return 1;
        }
        return 0;
    }
}
