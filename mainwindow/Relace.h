#pragma once
#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

// Settings of the session that the main window reads when it opens, and the state of
// the column menu's selection by condition.
namespace App {

extern bool CislovatFa;      // invoices are numbered automatically
extern bool PlatceDPH;       // the agency is a VAT payer
extern float SazbaSnizena;   // the reduced VAT rate in per cent
extern float SazbaZakladni;  // the standard VAT rate in per cent

extern QPointer<QWidget> AktivniSeznam; // the list form that popped the column menu last
extern QString VyberPopis;    // caption of the column whose header was right-clicked
extern QString VyberHodnota;  // the value confirmed in frmVyber; empty: no new condition
extern QString VyberOperator; // the operator confirmed in frmVyber

// Reads CislovatFa, PlatceDPH and the two VAT rates from the data file. A missing
// VAT-rate row leaves its rate as it was.
void NactiRelaci();

} // namespace App
