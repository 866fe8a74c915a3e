#include "OdmitnutiZapisu.h"
#include "core/data/Database.h"
#include "helpers/KelvorError.h"
#include "TestDatabaze.h"

OdmitnutiZapisu::OdmitnutiZapisu(Database &d, const QString &Tabulka, const QString &Udalost,
                                 const QString &Podminka, const QString &Zprava)
    : m_d(d), m_jmeno("odmitni_" + Tabulka.toLower() + "_" + Udalost.toLower())
{
    const QString zprava = QString(Zprava).replace('\'', "''");
    const QString podminka = Podminka.isEmpty() ? QStringLiteral("1 = 1") : Podminka;
    if (TestDatabaze::postgres()) {
        // A delete goes on only when the function gives the old row back.
        d.Execute("create function " + m_jmeno + "() returns trigger language plpgsql as $$ begin if " + podminka
                  + " then raise exception '" + zprava + "'; end if; if tg_op = 'DELETE' then return old; end if; "
                  "return new; end $$");
        d.Execute("create trigger " + m_jmeno + " before " + Udalost + " on " + Tabulka
                  + " for each row execute function " + m_jmeno + "()");
    } else {
        d.Execute("create trigger " + m_jmeno + " before " + Udalost + " on " + Tabulka + " when " + podminka
                  + " begin select raise(abort, '" + zprava + "'); end");
    }
}

OdmitnutiZapisu::~OdmitnutiZapisu()
{
    try {
        m_d.Execute(TestDatabaze::postgres() ? "drop function " + m_jmeno + "() cascade" : "drop trigger " + m_jmeno);
    } catch (const KelvorError &e) {
        qWarning("the refusal %s stays: %s", qPrintable(m_jmeno), qPrintable(e.Description));
    }
}
