// The program itself in a process of its own, as KelvorCK7 runs it (Start::Main and the main
// window), for the tests of its quit and of the start that follows it. Every message box is
// printed as "DOTAZ <text>" and answered as cancelled. It prints OKNO once the main window
// shows; a line on stdin, or its end, closes the main window as the window manager's close does.
// It prints ZAVRENO once the window has closed, and KONCI as the program quits, where it waits
// for another line (or the end of stdin) before it ends its last steps: a test holds it there
// with its data and one-copy lock held. Its pictures go to the tests' decoder (its hook from
// KELVORCK_ZKOUSKA_DEKODERU), which is never given up as stuck: only the quit ends it.
#include "app/Registrace.h"
#include "Procesy.h"
#include "core/Start.h"
#include "mainwindow/frmMain.h"
#include "printing/KlientDekoderu.h"
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

// Waits for a line on stdin, or its end.
static void cekejNaRadek()
{
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
    }
}

int main(int argc, char *argv[])
{
    VypisDotazu dotazy;
    RegistrujSubsystemy();
    NastavDekoder({QStringLiteral(DEKODER_ZKOUSKY), 24 * 3600 * 1000});
    Start::nastavHlavniOkno([] {
        auto *w = new frmMain;
        QTimer::singleShot(0, w, [w] {
            VypisRadek("OKNO");
            QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [] { VypisRadek("ZAVRENO"); });
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
                VypisRadek("KONCI");
                cekejNaRadek();
            });
            auto *vstup = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, w);
            QObject::connect(vstup, &QSocketNotifier::activated, w, [w, vstup] {
                vstup->setEnabled(false);
                cekejNaRadek();
                w->windowHandle()->close();
            });
        });
        return w;
    });
    return Start::Main(argc, argv);
}
