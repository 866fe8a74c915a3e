#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include "Tisk.h"

// The public members through which the main window and the openers reach the
// forms of the other subsystems. A form implements the ones it has beside QWidget; the
// openers find them through Formulare::Clen (Otevirani.h). A form's Tag is its QObject
// property "Tag".

// The mode of a form: a number, named by the form's own enum (Smlouvy::Rezim, ...).
class FormFunkce
{
public:
    virtual ~FormFunkce() = default;
    virtual void setFunkce(int Funkce) = 0;
    template <typename Rezim>
    void setRezim(Rezim Funkce) { setFunkce(static_cast<int>(Funkce)); }
};

// The catalogue: the current period or the complete catalogue.
class FormKatalog
{
public:
    virtual ~FormKatalog() = default;
    virtual void setKompletni(bool Kompletni) = 0;
    virtual bool Kompletni() const = 0;
};

// The contract editor: the tour to preselect, 0 for none.
class FormZajezd
{
public:
    virtual ~FormZajezd() = default;
    virtual void setZajezd(int Zajezd) = 0;
};

// A record editor: the key of the record to open for update (Funkce 1) or view (2).
class FormAktualizace
{
public:
    virtual ~FormAktualizace() = default;
    virtual void Aktualizace(int pInter) = 0;
};

// The contract editor: a state to preselect in a new contract.
class FormStat
{
public:
    virtual ~FormStat() = default;
    virtual void setStat(const QString &Stat) = 0;
};

// A form that loads itself and shows itself modal (the bus seat layouts).
class FormZobraz
{
public:
    virtual ~FormZobraz() = default;
    virtual void Zobraz() = 0;
};

// A list with a selection by condition, called by the column menu.
class FormSeznam
{
public:
    virtual ~FormSeznam() = default;
    virtual void ZrusVyber() = 0;
    virtual void cmdTiskP_Click() = 0;
    virtual void cmdRef_Click() = 0;
};

// The customer card frmZakaznik and the customer pick list frmZak, both modal. Each hands
// the key of the person saved (the card's "&OK") or picked (the list) to Vybrano at most once
// per showing, while it is still shown.
class FormVybranyZakaznik
{
public:
    virtual ~FormVybranyZakaznik() = default;
    virtual void PriVyberu(std::function<void(int Inter)> Vybrano) = 0;
};

// The card's mode goes through FormFunkce (frmZakaznik::Rezim): a new person, update or view.
class FormKartaZakaznika : public FormVybranyZakaznik
{
public:
    virtual ~FormKartaZakaznika() = default;
    // The person to show (modes 1 and 2).
    virtual void Aktualizace(int pInter) = 0;
    // From a travel contract (pSmlouva nonzero): a new card offers to copy the address of
    // the group leader pInter.
    virtual void Smlouva(int pSmlouva, int pInter) = 0;
    // Presets of a new card.
    virtual void setPrijmeni(const QString &Prijmeni) = 0;
    virtual void setRCislo(const QString &RCislo) = 0;
};

class FormVyberZakaznika : public FormVybranyZakaznik
{
public:
    virtual ~FormVyberZakaznika() = default;
    // The people whose surname begins with the text; else those whose birth number does.
    virtual void Najdi(const QString &pPrijmeni) = 0;
    virtual void NajdiRC(const QString &pRCislo) = 0;
    // Handed on to a new card that the list opens.
    virtual void Smlouva(int pSmlouva, int pInter) = 0;
};

// The catalogue's tours of one customer (its views 4 and 5): the customer's key and the
// name for the caption.
class FormZakaznik
{
public:
    virtual ~FormZakaznik() = default;
    virtual void setZakaznik(int Zakaznik, const QString &ZakJmeno) = 0;
};

// The document engine "frmTisk" (opened through Tisk::Dokument): the key or the condition a
// document is built from, then Run with the document. Run lays every document out in the
// preview and leaves showing it to the caller, but envelopes (pTyp: 1 small, 2 long, 3 large,
// 4 own size): they ask for a custom size and show the preview themselves.
class FormDokument
{
public:
    virtual ~FormDokument() = default;
    virtual void setInter(int Inter) = 0;
    virtual void setWhere(const QString &Where) = 0;
    virtual void Run(Dokument Druh, int pTyp) = 0;
};

// The report front end "frmPrint" (opened through Tisk::Sestava): the report (a template of
// the program folder named without its extension, or "INV"), then its typed parameters, the
// grid's selection and the sort choices; then the caller shows it modal and deletes it.
class FormSestava
{
public:
    virtual ~FormSestava() = default;
    virtual void setReportName(const QString &ReportName) = 0;
    virtual void Parametr(const QString &Nazev, const QVariant &Hodnota) = 0;
    virtual void Vyber(const QString &Where) = 0;
    // One pair per sort choice: the caption shown and the report field; Prvni the one chosen.
    virtual void SetSort(const QList<QPair<QString, QString>> &Volby, int Prvni) = 0;
    // True unless the last output went to the printer.
    virtual bool Storno() const = 0;
};

// The payments overview "frmPlatby": the key it reads when it is shown (a contract's in
// mode 0, a tour's in mode 1, the mode through FormFunkce); the caller then shows it modal.
class FormPlatby
{
public:
    virtual ~FormPlatby() = default;
    virtual void NactiPlatby(int Inter) = 0;
};

// The overview of expired reservations: the tour whose reservations it lists when its mode
// (FormFunkce) is not 0; set before it is shown.
class FormNastav
{
public:
    virtual ~FormNastav() = default;
    virtual void Nastav(int Zajezd) = 0;
};

// The analyses of contracts by partner agency "frmRozFak": the analysis through FormFunkce,
// the tour whose contracts it covers (0 for all); the caller then shows it modal and deletes it.
class FormRozbor
{
public:
    virtual ~FormRozbor() = default;
    virtual void setInter(int Inter) = 0;
};
