#include "Relace.h"
#include "core/Database.h"
#include "helpers/Lib.h"

namespace App {

bool CislovatFa = false;
bool PlatceDPH = false;
float SazbaSnizena = 0;
float SazbaZakladni = 0;

QPointer<QWidget> AktivniSeznam;
QString VyberPopis;
QString VyberHodnota;
QString VyberOperator;

// The rate of the 'Dan' code list whose Ext1 is Druh; Vychozi when its value is empty.
static void nactiSazbu(const QString &Druh, float Vychozi, float &Sazba)
{
    QSqlQuery q = db().OpenRecordset("SELECT Hodnota FROM S_CisB WHERE Ciselnik = 'Dan' AND Ext1 = " + CSQL(Druh));
    if (!q.next())
        return;
    bool ok = false;
    const float hodnota = q.value(0).toString().trimmed().replace(',', '.').toFloat(&ok);
    Sazba = ok ? hodnota : Vychozi;
}

void NactiRelaci()
{
    CislovatFa = db().Scalar("SELECT CislovatFa FROM S_Param").toInt() != 0;
    const QVariant dph = db().Scalar("SELECT Dph FROM F_Majitel");
    PlatceDPH = dph.isNull() || dph.toInt() != 0;
    nactiSazbu("2", 5, SazbaSnizena);
    nactiSazbu("3", 22, SazbaZakladni);
}

PrikazSql ProsleRezervaceZdroj(const QDate &Dnes, int Zajezd)
{
    PrikazSql p{" from K_Rezervace join K_Katalog on K_Katalog.Inter=K_Rezervace.InterZ "
                "join F_Zakaz on F_Zakaz.Inter=K_Rezervace.InterZak where K_Rezervace.DatRezervace < ?",
                {Dnes}};
    if (Zajezd != 0) {
        p.Sql += " and K_Rezervace.InterZ=?";
        p.Hodnoty << Zajezd;
    }
    return p;
}

bool ProsleRezervace(const QDate &Dnes, int Zajezd)
{
    const PrikazSql p = ProsleRezervaceZdroj(Dnes, Zajezd);
    return db().Scalar("select count(*)" + p.Sql, p.Hodnoty).toInt() > 0;
}

} // namespace App
