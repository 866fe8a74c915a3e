#pragma once
// Shared by the tests of the pictures: picture files in "img" of the test's program folder
// and actions on modal windows that the code under test opens.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include "printing/KresbaNahledu.h"

// A small picture file in "img" of the program folder (any name: a text file when Text).
inline void obrazekDoImg(const QString &slozka, const QString &nazev, bool Text = false)
{
    QDir(slozka).mkpath("img");
    const QString soubor = QDir(slozka).filePath("img/" + nazev);
    if (Text) {
        QFile f(soubor);
        f.open(QIODevice::WriteOnly);
        f.write("nejde o obrázek");
        return;
    }
    QImage i(40, 30, QImage::Format_RGB32);
    i.fill(QColor::fromHsv((nazev.size() * 37) % 360, 200, 220));
    i.save(soubor, "PNG");
}

// Runs the action on the modal window of the name as soon as it shows.
inline void naModalnim(const QString &jmeno, std::function<void(QWidget *)> akce)
{
    auto *t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, jmeno, akce] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w->objectName() != jmeno)
            return;
        t->stop();
        t->deleteLater();
        akce(w);
    });
    t->start();
}

// Waits for the thumbnails being drawn off the window's thread and lets them take their frames.
inline void dokresli()
{
    KresbaNahledu::Dokresli();
}
