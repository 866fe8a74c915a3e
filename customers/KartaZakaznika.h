#pragma once
#include <QString>
#include "mainwindow/Nabidka.h"
#include "mainwindow/Tisk.h"

#include <functional>

class KelvorEdit;
class QMenu;
class QWidget;

// What the customer lists share (the register, the search, the reservation editor and the
// participant lists).

// Opens a customer's card from a list, modal. For update only when the login may update
// customers and no station works in the update register of own customers: then under the
// record lock "Akt.zákazníka - " + the stored surname, the same whichever list opens it, given
// back when the card closes unless the station held it already (a refused lock opens nothing).
// Otherwise view-only, without a lock, after a message naming the station that works in the
// register (when one does). Titulek is the list's caption. JenProhlizeni opens it view-only at
// once.
void OtevriKartuZakaznika(QWidget *Rodic, int Inter, const QString &Titulek, bool JenProhlizeni = false);

// Whether a customer's tours can be shown: the catalogue is built.
bool LzeZobrazitZajezdy();

// Shows the tours on whose contracts a customer travels (Provizni: the commission-sale
// tours) in a new catalogue window, or says that there are none. Jmeno: surname and first
// name for the window's caption.
void ZajezdyZakaznika(int Inter, const QString &Jmeno, bool Provizni);

// The tours (Provizni: the commission-sale tours) of the customer in the current row of a list
// in the columns of SeznamZakazniku, as ZajezdyZakaznika shows them.
void ZajezdyZRadku(const KelvorEdit &Grid, bool Provizni);

// The print menu that the address registers share (customers, companies), owned by the
// register: the list as Grid shows it (its caption Seznam), and the addresses on labels and on
// envelopes of the four sizes of the rows of the grid's table that its condition selects (all
// without one), through the document engine's documents Stitky and Obalky for that table;
// labels and envelopes only where the document engine is built.
QMenu *NabidkaTiskuAdres(QWidget *Okno, const QString &Jmeno, const QString &Seznam, KelvorEdit &Grid,
                         Dokument Stitky, Dokument Obalky);

// The record menu of a customer list: the customer's tours and commission-sale tours (where the
// catalogue is built), and the customer's card when Zakaznik is given.
Nabidka NabidkaZakaznika(const std::function<void()> &Zajezdy, const std::function<void()> &ZajezdyPP,
                         const std::function<void()> &Zakaznik);
