/*
 * Runs the two printing forms modally and destroys them afterwards. Documents go through Vytiskni,
 * which hands the record, condition and kind to the engine; reports go through Sestava, which
 * fills the front end before showing it. Both return quietly when the form does not offer the
 * needed interface.
 */
#include "Tisk.h"
#include "Otevirani.h"
#include <QDialog>
#include <QPointer>
#include <memory>

bool JsouStitky(Dokument Druh)
{
    switch (Druh) {
    case Dokument::StitkyCestujicich:
    case Dokument::StitkyZakazniku:
    case Dokument::StitkyFirem:
    case Dokument::StitkyDrzitelu:
    case Dokument::StitkyPodleRC: return true;
    default: return false;
    }
}

bool JsouObalky(Dokument Druh)
{
    switch (Druh) {
    case Dokument::ObalkaFaktury:
    case Dokument::ObalkyCestujicich:
    case Dokument::ObalkyDrzitelu:
    case Dokument::ObalkyPodleRC:
    case Dokument::ObalkyZakazniku:
    case Dokument::ObalkyFirem: return true;
    default: return false;
    }
}

namespace Tisk {

namespace {

const QString Engine = QStringLiteral("frmTisk");
const QString FrontEnd = QStringLiteral("frmPrint");

void Vytiskni(::Dokument Druh, int Inter, const QString &Where, int pTyp, QWidget *Nad)
{
    // The engine may be gone when it has shown its preview.
    QPointer<QWidget> w = Formulare::Vytvor(Engine);
    // Deletes the engine on every way out, early returns and exceptions included. If the form has
    // already destroyed itself, the QPointer is null and the delete does nothing.
    struct Konec
    {
        QPointer<QWidget> &w;
        ~Konec() { delete w.data(); }
    } konec{w};
    auto *dok = Formulare::Clen<FormDokument>(w.data());
    if (!dok)
        return;
    // The record and the condition must be in place before Run, which receives only the kind and
    // pTyp.
    dok->setInter(Inter);
    dok->setWhere(Where);
    dok->Run(Druh, pTyp);
    // Envelopes show their preview themselves.
    if (JsouObalky(Druh))
        return;
    // After Run the pointer may be null; the cast then yields null and nothing is shown.
    if (auto *d = qobject_cast<QDialog *>(w.data())) {
        // Passing the window flags again keeps the dialog a separate window; setParent with the
        // parent alone would embed it in Nad.
        if (Nad)
            d->setParent(Nad, d->windowFlags());
        d->exec();
    }
}

} // namespace

bool LzeDokument()
{
    return Formulare::JeRegistrovan(Engine);
}

bool LzeSestavu()
{
    return Formulare::JeRegistrovan(FrontEnd);
}

void Dokument(::Dokument Druh, int Inter, QWidget *Nad, int pTyp)
{
    Vytiskni(Druh, Inter, QString(), pTyp, Nad);
}

void Dokument(::Dokument Druh, const QString &Where, int pTyp)
{
    // Inter 0 goes with a selection by condition, as the empty Where goes with a single record
    // above.
    Vytiskni(Druh, 0, Where, pTyp, nullptr);
}

void Sestava(const QString &Jmeno, const Parametry &Parametry, const QString &Nadpis, const QString &Vyber,
             const Razeni &Razeni)
{
    // Owned here, so the front end is freed when exec() returns or when a cast below fails.
    std::unique_ptr<QWidget> w(Formulare::Vytvor(FrontEnd));
    auto *sestava = Formulare::Clen<FormSestava>(w.get());
    auto *d = qobject_cast<QDialog *>(w.get());
    if (!sestava || !d)
        return;
    sestava->setReportName(Jmeno);
    for (const auto &[nazev, hodnota] : Parametry)
        sestava->Parametr(nazev, hodnota);
    if (!Nadpis.isEmpty())
        sestava->Parametr(QStringLiteral("Nadpis"), Nadpis);
    if (!Vyber.isEmpty())
        sestava->Vyber(Vyber);
    // Without any choices, Prvni is ignored.
    if (!Razeni.Volby.isEmpty())
        sestava->SetSort(Razeni.Volby, Razeni.Prvni);
    d->exec();
}

} // namespace Tisk
