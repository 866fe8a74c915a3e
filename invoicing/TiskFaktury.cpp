/*
 * Prints an invoice, its delivery note and its cash receipt. The facts of the invoice are first
 * turned into a request, a template with its parameters, which then goes to Tisk::Sestava.
 * TiskniFakturu goes on to NabidniDoklad, which can also be called by itself.
 */
#include "TiskFaktury.h"
#include "core/data/Castky.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "helpers/Clock.h"
#include "helpers/Prompt.h"
#include "mainwindow/Tisk.h"

namespace {

void Vytiskni(const std::optional<PozadavekTisku> &P, const QString &Titulek)
{
    // An empty request means that nothing can be printed for this invoice; the user is told why.
    if (!P) {
        Prompt::MsgBox(ChybaTypuFaktury, Prompt::OkOnly, Prompt::Exclamation, Titulek);
        return;
    }
    Tisk::Sestava(P->Sablona, P->Parametry);
}

// The date of the receipt; nothing when the clerk cancels.
std::optional<QDate> DatumDokladu(const QString &Titulek)
{
    // Asks until the text is a real date or the box is cancelled; each round proposes today again.
    for (;;) {
        bool ok = false;
        const QString text = Prompt::InputBox("Datum vystavení příjmového dokladu", "Tisk příjmového dokladu",
                                              TextData(Clock::today()), &ok);
        if (!ok)
            return std::nullopt;
        if (const std::optional<QDate> d = DatumPole(text); d && d->isValid())
            return *d;
        Prompt::MsgBox("Špatně zadané datum.", Prompt::OkOnly, Prompt::Exclamation, Titulek);
    }
}

} // namespace

void TiskniFakturu(const FaktaFaktury &F, const QString &Titulek)
{
    const std::optional<PozadavekTisku> p = PozadavekFaktury(F);
    Vytiskni(p, Titulek);
    // After the refusal message no receipt is offered.
    if (p)
        NabidniDoklad(F, Titulek);
}

void NabidniDoklad(const FaktaFaktury &F, const QString &Titulek)
{
    // An invoice not paid in cash ends here without a question.
    if (!JeHotovost(db(), F.FUhrady))
        return;
    if (Prompt::MsgBox("Tisk příjmového dokladu?", Prompt::YesNo, Prompt::Question, Titulek) != Prompt::Yes)
        return;
    const std::optional<QDate> datum = DatumDokladu(Titulek);
    if (!datum)
        return;
    const PozadavekTisku p = PozadavekDokladu(F, ParametryCastkyDokladu(F.Kc), *datum);
    Tisk::Sestava(p.Sablona, p.Parametry);
}

void TiskniDodaciList(const FaktaFaktury &F, const QString &Titulek)
{
    Vytiskni(PozadavekDodacihoListu(F), Titulek);
}
