// PostgreSQL's client library, loaded when the program first talks to a server. Linked to the
// program, libpq and the two dozen libraries it brings (Kerberos, LDAP, TLS) would be loaded and
// bound at every start, a single workstation's too, which never uses them. Each libpq function
// that the program calls is defined here under its own name and passes the call on to the
// library's. The server connection itself is opened by Qt's driver, which loads the same library,
// so that the one loaded here is that one.
#include "helpers/Chyby.h"
#include "helpers/KelvorError.h"
#include <dlfcn.h>
#include <libpq-fe.h>

namespace {

void *knihovna()
{
    static void *const h = [] {
        void *h = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
        if (!h)
            throw KelvorError(Chyba::Pripojeni, "PostgreSQL",
                              "Klientskou knihovnu PostgreSQL nelze načíst.\n" + QString::fromLocal8Bit(dlerror()));
        return h;
    }();
    return h;
}

template <typename Funkce>
Funkce najdi(const char *Jmeno)
{
    void *f = dlsym(knihovna(), Jmeno);
    if (!f)
        throw KelvorError(Chyba::Pripojeni, "PostgreSQL",
                          QString("Klientská knihovna PostgreSQL nemá funkci %1.").arg(Jmeno));
    return reinterpret_cast<Funkce>(f);
}

} // namespace

// The library's function of the same name, found once, called with the same arguments.
#define PREDEJ(Jmeno, ...)                                                   \
    static const auto f = najdi<decltype(&Jmeno)>(#Jmeno);                   \
    return f(__VA_ARGS__);

extern "C" {

void PQclear(PGresult *r) { PREDEJ(PQclear, r) }
char *PQcmdTuples(PGresult *r) { PREDEJ(PQcmdTuples, r) }
char *PQerrorMessage(const PGconn *c) { PREDEJ(PQerrorMessage, c) }
PGresult *PQexec(PGconn *c, const char *q) { PREDEJ(PQexec, c, q) }
PGresult *PQexecParams(PGconn *c, const char *q, int n, const Oid *t, const char *const *v, const int *l,
                       const int *fm, int rf)
{
    PREDEJ(PQexecParams, c, q, n, t, v, l, fm, rf)
}
PGresult *PQexecPrepared(PGconn *c, const char *s, int n, const char *const *v, const int *l, const int *fm, int rf)
{
    PREDEJ(PQexecPrepared, c, s, n, v, l, fm, rf)
}
char *PQfname(const PGresult *r, int i) { PREDEJ(PQfname, r, i) }
void PQfreemem(void *p) { PREDEJ(PQfreemem, p) }
Oid PQftype(const PGresult *r, int i) { PREDEJ(PQftype, r, i) }
int PQgetisnull(const PGresult *r, int t, int i) { PREDEJ(PQgetisnull, r, t, i) }
int PQgetlength(const PGresult *r, int t, int i) { PREDEJ(PQgetlength, r, t, i) }
PGresult *PQgetResult(PGconn *c) { PREDEJ(PQgetResult, c) }
char *PQgetvalue(const PGresult *r, int t, int i) { PREDEJ(PQgetvalue, r, t, i) }
int PQnfields(const PGresult *r) { PREDEJ(PQnfields, r) }
int PQntuples(const PGresult *r) { PREDEJ(PQntuples, r) }
PGresult *PQprepare(PGconn *c, const char *s, const char *q, int n, const Oid *t) { PREDEJ(PQprepare, c, s, q, n, t) }
char *PQresultErrorField(const PGresult *r, int k) { PREDEJ(PQresultErrorField, r, k) }
char *PQresultErrorMessage(const PGresult *r) { PREDEJ(PQresultErrorMessage, r) }
ExecStatusType PQresultStatus(const PGresult *r) { PREDEJ(PQresultStatus, r) }
ConnStatusType PQstatus(const PGconn *c) { PREDEJ(PQstatus, c) }
PGTransactionStatusType PQtransactionStatus(const PGconn *c) { PREDEJ(PQtransactionStatus, c) }
unsigned char *PQunescapeBytea(const unsigned char *s, size_t *n) { PREDEJ(PQunescapeBytea, s, n) }

}
