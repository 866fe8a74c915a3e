// The program's start to its main window against a plain Qt main window, each started as a
// fresh process on the X display of DISPLAY (Xvfb, with no window manager), taking turns. The
// benchmark stands in as the display's window manager: it times the window titled "Kelvor CK"
// asking to be shown, then pings it (_NET_WM_PING), which the window answers once its event
// loop has done what the start left it; then it closes the window as a window manager does
// (WM_DELETE_WINDOW) and waits for the process to end.
//
//     taskset -c 4-7 build/bin/bench_start [pairs] [program] [teple]
//
// The program runs on a single workstation's data file made afresh from VexData.upg, in a
// folder of its own; every start of either side has empty home, settings, cache and runtime
// folders of its own, so that none finds what another left there (fontconfig's caches among
// them). With "teple" each side keeps its own folders from start to start, so that every start
// but its first finds the caches that the one before it left (warm caches). The plain window is this benchmark started again with "okno": a QMainWindow of the
// program's size with a menu bar of the program's twelve menus. One start of each goes first,
// uncounted.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char **environ;

static const char Titulek[] = "Kelvor CK";

static int oknoQt(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(Titulek);
    const char *const menu[] = {"&Státy", "&Katalog", "&Prodej", "&Zákazníci", "Ubytování", "Cestovní kanceláře",
                                "Provizní prodej", "Pokladní doklady", "&Fakturace", "S&ystém", "Fo&rmuláře", "O ap&likaci"};
    for (const char *m : menu) {
        QMenu *sub = w.menuBar()->addMenu(QString::fromUtf8(m));
        sub->addAction("Aktualizace");
        sub->addAction("Prohlížení");
    }
    w.resize(1020, 780);
    w.show();
    return app.exec();
}

static double ted()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static double zatizeni()
{
    QFile f("/proc/loadavg");
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
}

struct Beh
{
    double zobrazeno = 0, pripraveno = 0, konec = 0, procesor = 0, pametMiB = 0;
};

class Displej
{
public:
    Displej()
    {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // As the display's window manager: the windows ask it to be shown, and it gets their
        // answers to a ping, which go to the window manager alone.
        const uint32_t maska = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        if (xcb_generic_error_t *e = xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &maska))) {
            free(e);
            spravce = false;
        }
        protokoly = atom("WM_PROTOCOLS");
        ping = atom("_NET_WM_PING");
        zavrit = atom("WM_DELETE_WINDOW");
        xcb_flush(c);
    }
    ~Displej() { xcb_disconnect(c); }
    bool ok() const { return !xcb_connection_has_error(c) && spravce; }

    // Starts the command and times it to its window, its answer and its end; false (said) when
    // it ended or showed another window first.
    bool spust(const std::vector<std::string> &Prikaz, const std::vector<std::string> &Prostredi, const QString &Log, Beh &b)
    {
        std::vector<char *> argv, envp;
        for (const std::string &s : Prikaz)
            argv.push_back(const_cast<char *>(s.c_str()));
        argv.push_back(nullptr);
        for (const std::string &s : Prostredi)
            envp.push_back(const_cast<char *>(s.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t akce;
        posix_spawn_file_actions_init(&akce);
        posix_spawn_file_actions_addopen(&akce, 1, Log.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&akce, 1, 2);
        const double t0 = ted();
        pid_t pid = 0;
        const int e = posix_spawn(&pid, argv[0], &akce, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&akce);
        if (e != 0) {
            std::printf("CHYBA: %s nelze spustit\n", argv[0]);
            return false;
        }
        xcb_window_t okno = 0;
        bool hotovo = false;
        QString chyba;
        while (!hotovo && chyba.isEmpty()) {
            pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&p, 1, 20);
            while (xcb_generic_event_t *u = xcb_poll_for_event(c)) {
                const uint8_t typ = u->response_type & 0x7f;
                if (typ == XCB_MAP_REQUEST) {
                    auto *m = reinterpret_cast<xcb_map_request_event_t *>(u);
                    xcb_map_window(c, m->window);
                    const QString t = nazev(m->window);
                    if (okno || t != Titulek)
                        chyba = "okno \"" + t + "\" místo hlavního okna";
                    else {
                        b.zobrazeno = ted() - t0;
                        okno = m->window;
                        posli(okno, ping);
                    }
                } else if (typ == XCB_CONFIGURE_REQUEST) {
                    preposli(reinterpret_cast<xcb_configure_request_event_t *>(u));
                } else if (typ == XCB_CLIENT_MESSAGE && okno) {
                    auto *m = reinterpret_cast<xcb_client_message_event_t *>(u);
                    if (m->type == protokoly && m->data.data32[0] == ping && m->data.data32[2] == okno) {
                        b.pripraveno = ted() - t0;
                        hotovo = true;
                    }
                }
                free(u);
            }
            int stav = 0;
            if (!hotovo && chyba.isEmpty() && waitpid(pid, &stav, WNOHANG) == pid) {
                std::printf("CHYBA: %s skončil bez hlavního okna (log %s)\n", argv[0], qPrintable(Log));
                return false;
            }
            if (ted() - t0 > 60000)
                chyba = "hlavní okno se do minuty neukázalo";
        }
        if (hotovo)
            posli(okno, zavrit);
        else
            kill(pid, SIGKILL);
        int stav = 0;
        rusage r{};
        wait4(pid, &stav, 0, &r);
        b.konec = ted() - t0;
        b.procesor = r.ru_utime.tv_sec * 1e3 + r.ru_utime.tv_usec / 1e3 + r.ru_stime.tv_sec * 1e3 + r.ru_stime.tv_usec / 1e3;
        b.pametMiB = r.ru_maxrss / 1024.0;
        if (!chyba.isEmpty())
            std::printf("CHYBA: %s: %s (log %s)\n", argv[0], qPrintable(chyba), qPrintable(Log));
        return hotovo;
    }

private:
    xcb_atom_t atom(const char *Jmeno)
    {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(Jmeno), Jmeno), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }

    QString nazev(xcb_window_t w)
    {
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        QString t = r ? QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r)) : QString();
        free(r);
        return t;
    }

    // The window's own wish for its place and size, granted as it is.
    void preposli(const xcb_configure_request_event_t *r)
    {
        const std::pair<uint16_t, uint32_t> pole[] = {
            {XCB_CONFIG_WINDOW_X, uint32_t(r->x)}, {XCB_CONFIG_WINDOW_Y, uint32_t(r->y)},
            {XCB_CONFIG_WINDOW_WIDTH, r->width}, {XCB_CONFIG_WINDOW_HEIGHT, r->height},
            {XCB_CONFIG_WINDOW_BORDER_WIDTH, r->border_width}, {XCB_CONFIG_WINDOW_SIBLING, r->sibling},
            {XCB_CONFIG_WINDOW_STACK_MODE, r->stack_mode}};
        std::vector<uint32_t> hodnoty;
        for (const auto &[bit, hodnota] : pole)
            if (r->value_mask & bit)
                hodnoty.push_back(hodnota);
        xcb_configure_window(c, r->window, r->value_mask, hodnoty.data());
        xcb_flush(c);
    }

    void posli(xcb_window_t w, xcb_atom_t Protokol)
    {
        xcb_client_message_event_t u{};
        u.response_type = XCB_CLIENT_MESSAGE;
        u.format = 32;
        u.window = w;
        u.type = protokoly;
        u.data.data32[0] = Protokol;
        u.data.data32[1] = XCB_CURRENT_TIME;
        u.data.data32[2] = w;
        xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&u));
        xcb_flush(c);
    }

    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
    bool spravce = true;
    xcb_atom_t protokoly = 0, ping = 0, zavrit = 0;
};

// A fresh data file whose periodic maintenance is not yet due, so that the start asks nothing.
static bool pripravData(const QString &Upg, const QString &Slozka)
{
    const QString mdb = QDir(Slozka).filePath("VexData.mdb");
    if (!QFile::copy(Upg, mdb) || !QFile::setPermissions(mdb, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    bool ok = false;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "data");
        d.setDatabaseName(mdb);
        if (d.open()) {
            QSqlQuery q(d);
            q.prepare("update s_param set udrzbadat = ?");
            q.addBindValue(QDate::currentDate().addYears(1));
            ok = q.exec();
        }
    }
    QSqlDatabase::removeDatabase("data");
    return ok;
}

static void vypis(const char *Co, std::vector<double> v, const char *Jednotka)
{
    std::sort(v.begin(), v.end());
    std::printf("  %-34s %8.1f / %8.1f / %8.1f %s\n", Co, v.front(), v[v.size() / 2], v.back(), Jednotka);
}

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "okno")
        return oknoQt(argc, argv);
    QCoreApplication app(argc, argv);
    const int dvojic = argc > 1 ? std::max(3, atoi(argv[1])) : 5;
    const QString bin = QCoreApplication::applicationDirPath();
    const QString program = argc > 2 ? QFileInfo(argv[2]).absoluteFilePath() : bin + "/KelvorCK7";
    const bool teple = argc > 3 && QByteArray(argv[3]) == "teple";
    Displej x;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !x.ok()) {
        std::printf("CHYBA: benchmark potřebuje X displej v DISPLAY (Xvfb) bez správce oken\n");
        return 1;
    }
    QTemporaryDir tmp;
    QDir koren(tmp.path());
    koren.mkpath("program");
    if (!pripravData(QFileInfo(program).absolutePath() + "/VexData.upg", koren.filePath("program"))) {
        std::printf("CHYBA: datový soubor nelze připravit z VexData.upg\n");
        return 1;
    }
    std::vector<std::string> prostredi;
    for (char **e = environ; *e; ++e) {
        const QByteArray s(*e);
        if (!s.startsWith("QT_QPA_PLATFORM=") && !s.startsWith("HOME=") && !s.startsWith("XDG_") && !s.startsWith("KELVORCK_DIR="))
            prostredi.push_back(s.toStdString());
    }
    prostredi.push_back("KELVORCK_DIR=" + koren.filePath("program").toStdString());
    prostredi.push_back("QT_QPA_PLATFORM=xcb");
    // The environment of the next start of a side, with its user's folders made empty, or with
    // the side's own folders when the caches stay warm.
    int startu = 0;
    auto prostrediStartu = [&](const char *Strana) {
        std::vector<std::string> p = prostredi;
        const QString start = teple ? QString(Strana) + "/" : QString("start%1/").arg(++startu);
        for (const auto &[klic, slozka] : {std::pair{"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
                                           {"XDG_DATA_HOME", "data"}, {"XDG_RUNTIME_DIR", "runtime"}}) {
            koren.mkpath(start + slozka);
            p.push_back(std::string(klic) + "=" + koren.filePath(start + slozka).toStdString());
        }
        QFile::setPermissions(koren.filePath(start + "runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return p;
    };

    const std::vector<std::string> kelvor = {program.toStdString()};
    const std::vector<std::string> qt = {(bin + "/bench_start").toStdString(), "okno"};
    const QString log = koren.filePath("%1.log");
    const double zatizeniPred = zatizeni();
    std::vector<Beh> behyK, behyQ;
    for (int i = -1; i < dvojic; ++i) {
        Beh k, q;
        if (!x.spust(kelvor, prostrediStartu("kelvor"), log.arg("kelvor"), k) || !x.spust(qt, prostrediStartu("qt"), log.arg("qt"), q)) {
            tmp.setAutoRemove(false);
            return 1;
        }
        if (i < 0)
            continue;
        behyK.push_back(k);
        behyQ.push_back(q);
        std::printf("%d: program %.0f / %.0f ms (processor %.0f ms), plain window %.0f / %.0f ms (processor %.0f ms)\n",
                    i + 1, k.zobrazeno, k.pripraveno, k.procesor, q.zobrazeno, q.pripraveno, q.procesor);
    }
    std::printf("%d starts each, load %.1f before, %.1f after; min / median / max:\n", dvojic, zatizeniPred, zatizeni());
    auto sloupec = [](const std::vector<Beh> &v, double Beh::*m) {
        std::vector<double> r;
        for (const Beh &b : v)
            r.push_back(b.*m);
        return r;
    };
    auto pomer = [&](double Beh::*m) {
        std::vector<double> r;
        for (size_t i = 0; i < behyK.size(); ++i)
            r.push_back(behyK[i].*m / behyQ[i].*m);
        return r;
    };
    for (const auto &[co, m] : {std::pair{"window mapped", &Beh::zobrazeno}, {"window answers (ready)", &Beh::pripraveno},
                                {"process ended after closing", &Beh::konec}, {"processor, whole process", &Beh::procesor},
                                {"peak resident memory", &Beh::pametMiB}}) {
        std::printf("%s\n", co);
        const char *j = m == &Beh::pametMiB ? "MiB" : "ms";
        vypis("program", sloupec(behyK, m), j);
        vypis("plain Qt main window", sloupec(behyQ, m), j);
        vypis("ratio (each turn)", pomer(m), "x");
    }
    return 0;
}
