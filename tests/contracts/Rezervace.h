#pragma once
// Shared by the tests of the reservations: the contract tests' catalogue and customers with
// reservations, today 10.03.2025.
#include "Smlouvy.h"
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <functional>

// Tour 100 (IT-01, 40 places, 3 taken by contracts without own transport, bus 45 places,
// accommodation 1-10 July): Dvořák 2 places until 20.03., Malá 3 by own transport until
// 09.03. (expired), Černý 1 until today, and 4 places of customer 99, who is gone, until 01.04.
struct DataRezervaci : DataSmluv
{
    DataRezervaci()
    {
        Database &d = db();
        d.Execute("update K_Katalog set PocetMistA=45, UbytOd='2025-07-01', UbytDo='2025-07-10', Pojisteni=1, "
                  "Cena=12500, Rezervace=10, Volne=27 where Inter=100");
        d.Execute("insert into K_Ubytovani (InterKat, Ubytovani, InterZak) values (100, 'Hotel Roma', 0), "
                  "(100, 'Hotel Roma', 0), (100, 'Penzion Sole', 0)");
        d.Execute("insert into K_Rezervace (InterZ, Poradi, InterZak, Rezervace, DatRezervace, VlDoprava, PoznR) values "
                  "(100, 0, 12, 2, '2025-03-20', 0, 'volat'), (100, 1, 13, 3, '2025-03-09', 1, ''), "
                  "(100, 2, 14, 1, '2025-03-10', 0, ''), (100, 5, 99, 4, '2025-04-01', 0, 'zmizel')");
    }
};

// Runs Krok on the modal window of that object name once it is shown (the event loop runs
// meanwhile); gives up after about two seconds.
inline void naModalnim(const QString &Jmeno, std::function<void(QWidget *)> Krok, int Pokusu = 200)
{
    QTimer::singleShot(10, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible() && w->objectName() == Jmeno)
            Krok(w);
        else if (Pokusu > 0)
            naModalnim(Jmeno, Krok, Pokusu - 1);
    });
}

// Closes the modal window of that object name once it is shown; Zavreno tells that it came.
inline void zavriModalni(const QString &Jmeno, bool *Zavreno = nullptr, std::function<void(QWidget *)> Predtim = {})
{
    if (Zavreno)
        *Zavreno = false;
    naModalnim(Jmeno, [Zavreno, Predtim](QWidget *w) {
        if (Zavreno)
            *Zavreno = true;
        if (Predtim)
            Predtim(w);
        w->close();
    });
}

// The rows of K_Rezervace of a tour in their order: "number:customer:places:expiry".
inline QStringList ulozene(int Zajezd)
{
    QSqlQuery q = db().OpenRecordset("select Poradi, InterZak, Rezervace, DatRezervace from K_Rezervace where InterZ=? "
                                     "order by Poradi", {Zajezd});
    QStringList out;
    while (q.next())
        out << QString("%1:%2:%3:%4").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt())
                   .arg(q.value(3).isNull() ? QString("-") : q.value(3).toDate().toString("dd.MM."));
    return out;
}

// Rezervace and Volne of a tour, "reserved/free".
inline QString citace(int Zajezd)
{
    QSqlQuery q = db().OpenRecordset("select Rezervace, Volne from K_Katalog where Inter=?", {Zajezd});
    return q.next() ? q.value(0).toString() + "/" + q.value(1).toString() : QString();
}
