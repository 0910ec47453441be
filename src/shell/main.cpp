// orvanta-viewer [BASE_FOLDER] [TURN_FILE] [--screenshot FILE.png] [--size WxH] [--scale S]
//                [--window-shot FILE.png]
//
// Opens the main window with TURN_FILE (a path, or a name in the base folder's Turns/); without
// it the window asks for a turn, and the program ends when none is chosen. With --screenshot
// the map of TURN_FILE, else of the newest turn report in Turns/, is painted once at the given
// size (default 1280 x 800) into FILE.png and the program ends; this also works without a
// display (QT_QPA_PLATFORM=offscreen). --scale replaces the fitted zoom. With --window-shot the
// viewer starts as usual, opens the configuration window beside the map, saves a picture of
// the whole screen into FILE.png after a second and ends (it needs a display, such as Xvfb).

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QRegularExpression>
#include <cstdio>
#include <string>
#include <vector>

#include "config/MapOptions.h"
#include "game/GameState.h"
#include "game/TurnFiles.h"
#include "game/TurnLoader.h"
#include "mailbox/MailboxProtocol.h"
#include "shell/OVSplash.h"
#include "shell/OVViewerU.h"
#include "shell/OvApplication.h"
#include "starmap/ThreeD.h"
#include "windows/OVConfigForm.h"
#include "windows/QSettingsStore.h"

namespace {

struct Arguments {
    std::vector<std::string> positional;
    QString screenshot, windowShot;
    int width = 1280, height = 800;
    double scale = 0;
    bool ok = true;
};

Arguments Parse(const QStringList& args) {
    Arguments a;
    for (int i = 1; i < args.size(); ++i) {
        const QString& s = args[i];
        if (s == QLatin1String("--screenshot") && i + 1 < args.size()) {
            a.screenshot = args[++i];
        } else if (s == QLatin1String("--window-shot") && i + 1 < args.size()) {
            a.windowShot = args[++i];
        } else if (s == QLatin1String("--size") && i + 1 < args.size()) {
            const auto m = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(args[++i]);
            if (!m.hasMatch()) a.ok = false;
            a.width = std::clamp(m.captured(1).toInt(), 1, 8192);
            a.height = std::clamp(m.captured(2).toInt(), 1, 8192);
        } else if (s == QLatin1String("--scale") && i + 1 < args.size()) {
            a.scale = args[++i].toDouble(&a.ok);
            if (!(a.scale > 0 && a.scale <= 1000)) a.ok = false;
        } else if (s.startsWith(QLatin1String("--"))) {
            a.ok = false;
        } else {
            a.positional.push_back(s.toStdString());
        }
    }
    return a;
}

/// The turn file to open: the argument as a path or as a name in the turns folder, else the
/// newest report ("A" file) in the turns folder; empty when there is none.
std::string TurnToOpen(const std::string& arg, const ov::Folders& dirs) {
    if (!arg.empty()) {
        if (QFileInfo::exists(QString::fromStdString(arg))) return arg;
        const QString inTurns = QDir(QString::fromStdString(dirs.TurnsFolder)).filePath(QString::fromStdString(arg));
        return QFileInfo::exists(inTurns) ? inTurns.toStdString() : arg;
    }
    QDir turns(QString::fromStdString(dirs.TurnsFolder));
    const QStringList reports = turns.entryList({QStringLiteral("OV*A.OVT")}, QDir::Files, QDir::Name);
    return reports.isEmpty() ? std::string() : turns.filePath(reports.last()).toStdString();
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
    ov::OvApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta Viewer"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    const Arguments args = Parse(QApplication::arguments());
    if (!args.ok) {
        std::fprintf(stderr, "usage: orvanta-viewer [BASE_FOLDER] [TURN_FILE] [--screenshot FILE.png] [--size WxH] [--scale S] [--window-shot FILE.png]\n");
        return 2;
    }
    const std::string base = ov::ChooseBaseFolder(args.positional.empty() ? std::string() : args.positional[0],
                                                  QApplication::applicationDirPath().toStdString());
    ov::TDiagnosticsOptions diag;
    diag.Sampler = args.screenshot.isEmpty();
    app.StartDiagnostics(base, diag);

    ov::GameState g;
    if (const std::string err = ov::SetUpFolders(base, g.Dirs); !err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        if (args.screenshot.isEmpty()) QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromStdString(err));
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
            const std::string named = args.positional.size() > 1 ? TurnToOpen(args.positional[1], g.Dirs) : std::string();
            form.Start(named);
        }
        if (args.scale > 0) g.Map.SetScale(static_cast<float>(args.scale));
        if (form.QuitAtStart) return 0;
        if (!args.windowShot.isEmpty()) return WindowShot(form, args.windowShot);
        return app.exec();
    }

    // The main window's settings for the map.
    g.Map.FBackColor = 0x000000;
    g.Map.SetInterval(50);
    g.Map.FSpeed = 1;
    std::vector<std::string> messages;
    const std::string turn = TurnToOpen(args.positional.size() > 1 ? args.positional[1] : std::string(), g.Dirs);
    if (!turn.empty()) {
        const ov::LoadResult r = ov::LoadTurnFile(g, turn);
        if (!r.Found) messages.push_back("Turn file not found: " + turn);
        messages.insert(messages.end(), r.Messages.begin(), r.Messages.end());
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
        return 0;
    }
}
