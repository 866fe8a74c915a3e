#pragma once
// Another station at work in this program: while a piece of work runs through it, the session
// is that station's, its name and login on a connection of its own to the same data; this
// station's come back afterwards. Its windows stay open between the pieces with what they read.
// This station, the one the program signed in, is alive; the other holds no sign of life.
#include <QString>
#include <memory>
#include <utility>
#include "core/data/Database.h"
#include "core/data/Session.h"
#include "TestDatabaze.h"

class JinaStanice
{
public:
    explicit JinaStanice(TestDatabaze &Data, QString Stanice = "PC2", QString Login = "eva")
        : m_db(Data.otevri()), m_stanice(std::move(Stanice)), m_login(std::move(Login))
    {
    }

    template <class Prace>
    decltype(auto) operator()(Prace &&p)
    {
        Vymena v(*this);
        return p();
    }

private:
    // The session's station and connection and this one's change places, and back when it goes.
    struct Vymena
    {
        JinaStanice &j;
        explicit Vymena(JinaStanice &J) : j(J) { j.vymen(); }
        ~Vymena() { j.vymen(); }
    };

    void vymen()
    {
        std::unique_ptr<Database> d = odeberDb();
        nastavDb(std::move(m_db));
        m_db = std::move(d);
        std::swap(App::Stanice, m_stanice);
        std::swap(App::Login, m_login);
    }

    std::unique_ptr<Database> m_db;
    QString m_stanice, m_login;
};
