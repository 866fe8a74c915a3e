#pragma once
#include <QHash>
#include <list>
#include <optional>
#include <utility>

// How many statements a connection keeps prepared. A road of the program sends some tens of
// texts (a click of the web import about thirty), so each keeps its texts through the road and
// far beyond. A text built at run time (a grid's condition written into it) takes a place too;
// past the bound the one used longest ago goes.
constexpr qsizetype UchovanychPrikazu = 1000;

// Statements kept prepared on one connection, by their key, the least recently used first to go.
template <class Klic, class Prikaz>
class UchovanePrikazy
{
public:
    // The statement kept for the key, now the most recently used; nullptr when none is kept.
    Prikaz *najdi(const Klic &k)
    {
        const auto it = m_mista.constFind(k);
        if (it == m_mista.constEnd())
            return nullptr;
        m_poradi.splice(m_poradi.begin(), m_poradi, *it);
        return &m_poradi.front().second;
    }

    // Keeps a statement under a key not kept yet; gives back the one it pushes out when full.
    std::optional<Prikaz> vloz(const Klic &k, Prikaz p)
    {
        std::optional<Prikaz> vytlaceny;
        if (m_mista.size() >= UchovanychPrikazu) {
            vytlaceny = std::move(m_poradi.back().second);
            m_mista.remove(m_poradi.back().first);
            m_poradi.pop_back();
        }
        m_poradi.emplace_front(k, std::move(p));
        m_mista.insert(k, m_poradi.begin());
        return vytlaceny;
    }

    void odeber(const Klic &k)
    {
        const auto it = m_mista.constFind(k);
        if (it == m_mista.constEnd())
            return;
        m_poradi.erase(*it);
        m_mista.erase(it);
    }

    void vyprazdni()
    {
        m_mista.clear();
        m_poradi.clear();
    }

    bool contains(const Klic &k) const { return m_mista.contains(k); }
    bool isEmpty() const { return m_mista.isEmpty(); }

private:
    std::list<std::pair<Klic, Prikaz>> m_poradi; // the most recently used first
    QHash<Klic, typename std::list<std::pair<Klic, Prikaz>>::iterator> m_mista;
};
