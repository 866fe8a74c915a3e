#include "Relace.h"
#include "core/data/Database.h"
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

} // namespace App
