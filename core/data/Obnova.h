#pragma once
#include "ZasahyZalohy.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

class Database;

// The restore of the data from a backup. Each raises KelvorError with a Czech description
// when it fails.

// Puts the rows of the data file Soubor in the place of the tables of Cil (scratch tables of
// Cil aside), in one transaction: the tables are made anew from the schema and take the rows of
// their columns, by name; nothing else of Soubor (its other tables and columns, triggers, views,
// indexes, declared types) reaches Cil. Returns the tables and columns of Soubor left out, as
// "tabulka X" and "sloupec T.C". Every value goes in as it was read (bound), exactly. A file that is not a backup of this program's data, or holds a value that its
// column cannot take (KontrolaRadku), is refused before anything changes; on any failure Cil
// keeps its data. The caller makes sure that no other station works on Cil.
// Z.Krok("radky tabulek") is called once the tables are made, before their rows go in.
QStringList ObnovZeSouboru(const QString &Soubor, Database &Cil, const ZasahyZalohy &Z = {});

// Writes what of the backup's copy Kopie is not the program's data into a data file of its own
// beside the data, "VexData-vynechano-<yyyy-MM-dd-HHmmss>.mdb" at the time of the restore (with
// -2, -3, ... when a file has that name), which no backup, maintenance, repair or restore writes
// again: its other tables, and each of the program's tables that has other columns, whole, so
// that its keys name the rows; every value as the backup holds it, the file its owner's only.
// Returns its name; empty when the backup holds nothing else. Raises KelvorError, nothing left.
QString UlozVynechane(const QString &Kopie);

// ---- The restore of a data file ---------------------------------------------------------
// A restore puts new data in the place of the data file VexData.mdb in one step that a program
// killed at any instant leaves as the old data or the new, whole, never as none:
// 1. VytvorObnovu: the checked copy of a backup (converted where the start would convert it)
//    is rebuilt beside the data file as VexData.obn (same folder, so that a rename puts it in
//    place): the schema's tables with the copy's rows (ObnovZeSouboru), and a sign of its own
//    (ZnakObnovy) that no other data file bears;
// 2. NahradData: the backup copied to VexData.zal (whole, under a new name first); VexData.obn
//    on the disk with the data file's permissions; the marker VexData.obnova, holding the copy's
//    sign, on the disk; then only renames: VexData.mdb to VexData.zdb, VexData.obn to
//    VexData.mdb; the marker removed. Each step on the disk before the next. An error leaves the
//    data file as it was.
// At the next start DokonciObnovu (DokonceniObnovy.h) reads what a killed restore left and
// finishes or undoes it. The caller holds the data alone (DataProSebe) with its own connection
// closed. Z.Krok is called before each step, Z.PoBloku after each block of a copy.
QString SouborObnovy();
// VytvorObnovu returns what ObnovZeSouboru left out.
QStringList VytvorObnovu(const QString &Kopie, const ZasahyZalohy &Z = {});
void NahradData(const QString &Zaloha, const ZasahyZalohy &Z = {});
// Removes the copy of a restore that did not replace the data.
void ZahodObnovu();
// After NahradData: the data set aside (VexData.zdb) take the data file's place again, when the
// restored data cannot be opened.
void VratData();

// The marker of a restore under way, and its removal with the copy it names (the marker first:
// without it no start takes the copy for the restored data).
QString ZnackaObnovy();
void ZahodZnackuAObnovu();

// The sign that a restore gives the data it makes, so that a start after a kill tells them from
// the data before by their content, wherever the folder is mounted: in a data file its header's
// application id, on a server the comment of the table S_Param. NovyZnakObnovy: one that no data
// bear yet; ZnakObnovy: the data's, empty when they bear none (or cannot be read).
QByteArray NovyZnakObnovy();
void OznacObnovu(Database &d, const QByteArray &Znak);
QByteArray ZnakObnovy(Database &d);
// The sign that the marker Znacka holds; ZapisZnacku writes it there, on the disk (the folder
// the caller syncs).
QByteArray ZnakZnacky(const QString &Znacka);
void ZapisZnacku(const QString &Znacka, const QByteArray &Znak);
