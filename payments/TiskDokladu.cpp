#include "TiskDokladu.h"
#include "core/Castky.h"
#include "mainwindow/Clenove.h"
#include "mainwindow/Formulare.h"
#include <QDialog>
#include <memory>

bool LzeTisknoutDoklad()
{
    return Formulare::JeRegistrovan("frmPrint");
}

void TiskniDoklad(DruhDokladu Druh, int Inter, Currency Castka)
{
    Currency castka = NaDesetiny(Castka);
    const QString slova = CastkaSlovy(castka, "Kč", true);
    std::unique_ptr<QWidget> w(Formulare::Vytvor("frmPrint"));
    auto *sestava = dynamic_cast<FormSestava *>(w.get());
    if (!sestava)
        return;
    sestava->setReportName(Druh == DruhDokladu::Prijmovy ? "pdza" : "vdza");
    sestava->Parametr("pInter", Inter);
    sestava->Parametr("castslovy", slova);
    if (auto *d = qobject_cast<QDialog *>(w.get()))
        d->exec();
}
