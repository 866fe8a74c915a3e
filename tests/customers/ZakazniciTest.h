#pragma once
// Shared by the tests of the customers: the data of a first installation with this station
// signed in, and small helpers to add people and type into boxes.
#include "mainwindow/Clenove.h"
#include "core/data/Database.h"
#include "mainwindow/Formulare.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Registr.h"
#include "helpers/Lib.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"
#include <QDialog>
#include <QLineEdit>
#include <QtTest>

struct DataZakazniku
{
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};
    explicit DataZakazniku(const QString &login = "jan")
    {
        databaze.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = login;
        PrihlasStanici();
    }
    ~DataZakazniku()
    {
        OdhlasStanici();
        Formulare::ZrusVse();
    }
};

// A person of kind Druh with the given surname and first name; returns the key.
inline int pridejZakaznika(const QString &Prijmeni, const QString &Jmeno = QString(), const QString &Druh = "V",
                           int Inter = 0)
{
    static int dalsi = 1000;
    if (Inter == 0)
        Inter = ++dalsi;
    db().Execute("insert into F_Zakaz (inter, prijmeni, jmeno, druh, rok0, rok1, rok2, rok3, rok4, rok5, rok6, rok7, "
                 "rok8, rok9, vedouci) values (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                 {Inter, Prijmeni, Jmeno, Druh});
    return Inter;
}

// Shows a form in a mode and waits until it is the active window.
template <class Formular>
void ukaz(Formular &f, int Funkce)
{
    f.setFunkce(Funkce);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

// A cell typed in a register's grid: the value committed, its cell and row marked changed, the change reported.
inline void zmen(KelvorEdit *g, int r, int c, const QString &text)
{
    g->setTMatrix(r, c, text);
    g->OznacUpravu(r, c);
    emit g->Change(QString(), text);
}

// A row added to a register's grid with a text in column c; returns the row.
inline int pridej(KelvorEdit *g, int c, const QString &text)
{
    g->Add();
    const int r = g->Rows() - 1;
    zmen(g, r, c, text);
    return r;
}

// A column of a grid's rows, top down.
inline QStringList sloupecMrizky(KelvorEdit *g, int c)
{
    QStringList s;
    for (int r = 1; r < g->Rows(); ++r)
        s << g->TMatrix(r, c);
    return s;
}

// The user leaves a window and comes back to it.
inline void znovu(QWidget &w)
{
    QEvent d(QEvent::WindowDeactivate);
    QApplication::sendEvent(&w, &d);
    QEvent a(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &a);
}

// Saves a register with "&Uložit"; the saved notice closes at once.
inline void uloz(Registr &f)
{
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
            w->close();
    });
    QTest::mouseClick(f.cmdSave, Qt::LeftButton);
}

// Saves a register by Alt+U pressed in the box w (an open cell editor among them), as the clerk
// does; the saved notice closes at once. Waits until the changes are saved.
inline void ulozZkratkou(Registr &f, QWidget *w)
{
    QTimer oznameni;
    QObject::connect(&oznameni, &QTimer::timeout, [] {
        if (QWidget *n = QApplication::activeModalWidget(); n && n->objectName() == "SaveBox")
            n->close();
    });
    oznameni.start(10);
    QTest::keyClick(w, Qt::Key_U, Qt::AltModifier);
    QTRY_VERIFY(!f.Zmeneno());
}

// Typing into a box as the user does: the old text selected and replaced.
inline void napis(QLineEdit *t, const QString &text)
{
    t->setFocus();
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Delete);
    // Key by key, Czech letters too (keyClicks takes ASCII only).
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, t, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The document engine as far as the registers drive it: what it was set to and run with.
class FalesnyDokument : public QDialog, public FormDokument
{
public:
    static QStringList &volani()
    {
        static QStringList v;
        return v;
    }
    void setWhere(const QString &Where) override { volani() << "Where " + Where; }
    void setInter(int) override {}
    void Run(Dokument Druh, int pTyp) override { volani() << QString("Run %1 %2").arg(int(Druh)).arg(pTyp); }
    int exec() override
    {
        volani() << "exec";
        return Accepted;
    }
};
