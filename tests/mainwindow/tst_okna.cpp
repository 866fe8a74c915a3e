// The child windows of the main window: every registered form opens at a size where its
// grids show rows and its buttons their captions, its frame inside the work area; a form
// that closes itself takes its frame with it. The screen is 1366 × 768 less a task bar of
// 40 px, and the program's application object fits the windows to it.
#include "HlavniOknoTest.h"
#include "TestDatabaze.h"
#include "catalogue/RegistraceKatalogu.h"
#include "mainwindow/RegistraceSpravy.h"
#include "ScriptedPrompt.h"
#include "core/Start.h"
#include "mainwindow/frmMain.h"
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

QRect plocha();

// The width that a button's style leaves for its caption.
int mistoTextu(QAbstractButton *b)
{
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    QStyle::SubElement obsah = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(b))
        obsah = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(b))
        obsah = QStyle::SE_RadioButtonContents;
    return b->style()->subElementRect(obsah, &o, b).width();
}

// The widgets that stand out of their parent and are cut at its edge. What a scroll area
// shows in its viewport moves under it, and a widget of no size shows nothing. A box of a
// scrolled content that runs up to the scroll bar beside it reads as running on under it.
QStringList presahy(QWidget *f)
{
    QStringList v;
    for (QScrollArea *s : f->findChildren<QScrollArea *>()) {
        if (!s->isVisible() || !s->widget() || !s->verticalScrollBar()->isVisible())
            continue;
        for (QWidget *w : s->widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w->geometry().right() >= s->widget()->width() - 1)
                v << QString("%1 (%2) sahá až k posuvníku").arg(w->objectName(), w->metaObject()->className());
    }
    for (QWidget *w : f->findChildren<QWidget *>()) {
        QWidget *p = w->parentWidget();
        if (!w->isVisible() || w->isWindow() || w->size().isEmpty() || p->rect().contains(w->geometry()))
            continue;
        if (auto *s = qobject_cast<QAbstractScrollArea *>(p->parentWidget()); s && s->viewport() == p)
            continue;
        const QRect r = w->geometry();
        v << QString("%1 (%2) %3 × %4 na %5, %6 přesahuje %7 (%8) %9 × %10")
                 .arg(w->objectName(), w->metaObject()->className()).arg(r.width()).arg(r.height()).arg(r.x())
                 .arg(r.y()).arg(p->objectName(), p->metaObject()->className()).arg(p->width()).arg(p->height());
    }
    return v;
}

// What of a form's controls cannot be seen whole, as readable texts.
QStringList vady(QWidget *f)
{
    QStringList v;
    for (QTableView *g : f->findChildren<QTableView *>()) {
        if (!g->isVisible() || !g->inherits("GridView"))
            continue;
        // The header row and at least three rows of data.
        const int radek = g->verticalHeader()->defaultSectionSize();
        if (g->viewport()->height() < 4 * radek)
            v << QString("mřížka %1 je vysoká %2 px").arg(g->parentWidget()->objectName()).arg(g->viewport()->height());
    }
    for (QAbstractButton *b : f->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        // A button of a content that scrolls is reached by scrolling.
        bool posuvne = false;
        for (QWidget *w = b; w != f; w = w->parentWidget())
            posuvne = posuvne || qobject_cast<QScrollArea *>(w);
        const QString text = QString(b->text()).remove('&');
        if (b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() > mistoTextu(b)
            || b->height() < b->fontMetrics().height())
            v << QString("tlačítko \"%1\" je %2 × %3 px").arg(text).arg(b->width()).arg(b->height());
        if (posuvne || !qobject_cast<QPushButton *>(b))
            continue;
        const QRect r(b->mapTo(f, QPoint(0, 0)), b->size());
        if (!f->rect().contains(r))
            v << QString("tlačítko \"%1\" leží mimo okno").arg(text);
        if (!b->objectName().startsWith("cmd"))
            continue;
        // Seen whole: not cut by a frame or a scroll area, and on the screen.
        QRect videt(QPoint(0, 0), b->size());
        for (QWidget *w = b; !w->isWindow(); w = w->parentWidget())
            videt = videt.translated(w->pos()) & w->parentWidget()->rect();
        if (videt.size() != b->size() || !plocha().contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
            v << QString("tlačítko \"%1\" není vidět celé").arg(text);
    }
    return v + presahy(f);
}

// The work area of the screen: 1366 × 728.
QRect plocha()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// With a title bar of 30 px the window still fits the work area.
QString mimoPlochu(const QWidget *w)
{
    const QRect r = w->frameGeometry().adjusted(0, 0, 0, 30);
    if (plocha().contains(r))
        return QString();
    return QString("okno %1 × %2 na %3, %4 s titulkem mimo plochu %5 × %6")
        .arg(w->width()).arg(w->height()).arg(w->x()).arg(w->y()).arg(plocha().width()).arg(plocha().height());
}

// A picture of the window for the eye, when KELVOR_SHOTS names a folder.
void snimek(QWidget *w, const QString &nazev)
{
    if (qEnvironmentVariableIsSet("KELVOR_SHOTS"))
        w->grab().save(qEnvironmentVariable("KELVOR_SHOTS") + "/" + nazev + ".png");
}

// A form whose close can be refused, counting the closes it was asked for.
class Zaviratelne : public FalesneOkno
{
public:
    Zaviratelne() : FalesneOkno("frmStaty") {}
    bool odmitnout = false;
    int dotazu = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++dotazu;
        e->setAccepted(!odmitnout);
    }
};

} // namespace

class tst_okna : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataStanice> data;

private slots:
    void init() { data = std::make_unique<DataStanice>(); }
    void cleanup() { data.reset(); }

    // The real forms: the child windows in the main window, the editors as they open; a
    // child window's "Konec" closes its frame.
    void velikosti()
    {
        RegistrujSubsystemy();
        ScriptedPrompt p;
        p.allowUnscripted();
        frmMain okno;
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QCOMPARE(plocha().size(), QSize(1366, 728));
        QStringList chyby;
        if (const QString v = mimoPlochu(&okno); !v.isEmpty())
            chyby << "frmMain: " + v;
        for (const QString &jmeno : Formulare::Registrovane()) {
            QWidget *w = Formulare::Vytvor(jmeno);
            QVERIFY(w);
            if (auto *d = qobject_cast<QDialog *>(w)) {
                d->setParent(&okno, d->windowFlags());
                d->show();
                // A dialog that needs what its caller sets first closes itself at once.
                if (QTest::qWaitForWindowExposed(d)) {
                    if (const QString v = mimoPlochu(d); !v.isEmpty())
                        chyby << jmeno + ": " + v;
                    for (const QString &v : vady(d))
                        chyby << jmeno + ": " + v;
                    snimek(d, jmeno);
                }
                delete d;
                continue;
            }
            if (w->isWindow()) {
                // A window of its own beside the main window.
                w->setParent(&okno, w->windowFlags() | Qt::Window);
                w->show();
                QVERIFY(QTest::qWaitForWindowExposed(w));
                if (const QString v = mimoPlochu(w); !v.isEmpty())
                    chyby << jmeno + ": " + v;
                for (const QString &v : vady(w))
                    chyby << jmeno + ": " + v;
                snimek(w, jmeno);
                delete w;
                continue;
            }
            okno.ZobrazDite(w);
            auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
            QVERIFY(sub);
            QCoreApplication::processEvents();
            if (!okno.mdi->viewport()->rect().contains(sub->geometry()))
                chyby << QString("%1: rám %2 × %3 na %4, %5 mimo plochu %6 × %7")
                             .arg(jmeno).arg(sub->width()).arg(sub->height()).arg(sub->x()).arg(sub->y())
                             .arg(okno.mdi->viewport()->width()).arg(okno.mdi->viewport()->height());
            if (!sub->rect().contains(QRect(w->mapTo(sub, QPoint(0, 0)), w->size())))
                chyby << QString("%1: formulář %2 × %3 se do rámu nevejde").arg(jmeno).arg(w->width()).arg(w->height());
            for (const QString &v : vady(w))
                chyby << jmeno + ": " + v;
            snimek(&okno, jmeno);
            QPointer<QMdiSubWindow> ram = sub;
            if (auto *konec = w->findChild<QPushButton *>("cmdEnd"))
                konec->click();
            else
                sub->close();
            QTRY_VERIFY2(!ram, qPrintable(jmeno));
            snimek(&okno, jmeno + "_konec");
        }
        for (const QString &c : chyby)
            qWarning().noquote() << c;
        QVERIFY2(chyby.isEmpty(), qPrintable(chyby.join('\n')));
    }

    // The first window at start-up stands inside the work area at the size of its form.
    void prvniOknoPriStartu()
    {
        RegistrujSpravu();
        RegistrujKatalog();
        ScriptedPrompt p;
        p.allowUnscripted();
        frmMain okno;
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QTRY_COMPARE(okno.mdi->subWindowList().size(), 1);
        QMdiSubWindow *sub = okno.mdi->subWindowList().first();
        QCOMPARE(sub->widget()->objectName(), QString("frmStaty"));
        QTRY_VERIFY2(okno.mdi->viewport()->rect().contains(sub->geometry()),
                     qPrintable(QString("%1 × %2 na %3, %4 v %5 × %6").arg(sub->width()).arg(sub->height()).arg(sub->x())
                                    .arg(sub->y()).arg(okno.mdi->viewport()->width()).arg(okno.mdi->viewport()->height())));
        QVERIFY2(vady(sub->widget()).isEmpty(), qPrintable(vady(sub->widget()).join('\n')));
        snimek(&okno, "start");
    }

    // A form's own close ("Konec") closes its frame; a refused close keeps both; a close of
    // the frame asks the form once.
    void zavreniRamu()
    {
        ScriptedPrompt p;
        p.allowUnscripted();
        frmMain okno;
        okno.show();
        for (QMdiSubWindow *s : okno.mdi->subWindowList())
            s->close();
        QCoreApplication::processEvents();

        auto *f = new Zaviratelne;
        okno.ZobrazDite(f);
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
        f->odmitnout = true;
        QVERIFY(!f->close());
        QCOMPARE(f->dotazu, 1);
        QVERIFY(sub->isVisible() && f->isVisible());
        QVERIFY(!sub->close());
        QCOMPARE(f->dotazu, 2);
        QVERIFY(sub->isVisible() && f->isVisible());

        f->odmitnout = false;
        QVERIFY(f->close());
        QCOMPARE(f->dotazu, 3);
        QVERIFY(!sub->isVisible());
        QTRY_VERIFY(!sub);
        QVERIFY(okno.mdi->subWindowList().isEmpty());

        auto *g = new Zaviratelne;
        okno.ZobrazDite(g);
        sub = qobject_cast<QMdiSubWindow *>(g->parentWidget());
        QPointer<Zaviratelne> form = g;
        QVERIFY(sub->close());
        QCOMPARE(g->dotazu, 1);
        QTRY_VERIFY(!sub && !form);
        QVERIFY(okno.mdi->subWindowList().isEmpty());
    }
};

int main(int argc, char **argv)
{
    // The offscreen screen of the program's usual workstation.
    QTemporaryDir slozka;
    QFile obrazovka(slozka.filePath("obrazovka.json"));
    if (!obrazovka.open(QIODevice::WriteOnly))
        return 1;
    obrazovka.write(R"({"screens": [{"name": "1366x728", "x": 0, "y": 0, "width": 1366, "height": 728}]})");
    obrazovka.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + obrazovka.fileName().toLocal8Bit());
    Start::Aplikace app(argc, argv);
    tst_okna t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_okna.moc"
