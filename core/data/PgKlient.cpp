// PostgreSQL's client library, loaded when the program first talks to a server. Linked to the
// program, libpq and the two dozen libraries it brings (Kerberos, LDAP, TLS) would be loaded and
// bound at every start, a single workstation's too, which never uses them. Each libpq function
// that the program calls is defined here under its own name and passes the call on to the
// library's. The server connection itself is opened by Qt's driver, which loads the same library,
// so that the one loaded here is that one.
#include "helpers/Chyby.h"
#include "helpers/PozdniKnihovna.h"
#include <libpq-fe.h>

static PozdniKnihovna Pq("libpq.so.5", Chyba::Pripojeni, "PostgreSQL", "Klientskou knihovnu PostgreSQL nelze načíst.",
                         "Klientská knihovna PostgreSQL nemá funkci %1.");

extern "C" {

int PQbackendPID(const PGconn *c) { PREDEJ(Pq, PQbackendPID, c) }

int PQcancel(PGcancel *c, char *e, int n) { PREDEJ(Pq, PQcancel, c, e, n) }
void PQclear(PGresult *r) { PREDEJ(Pq, PQclear, r) }
char *PQcmdTuples(PGresult *r) { PREDEJ(Pq, PQcmdTuples, r) }
char *PQerrorMessage(const PGconn *c) { PREDEJ(Pq, PQerrorMessage, c) }
int PQconsumeInput(PGconn *c) { PREDEJ(Pq, PQconsumeInput, c) }
PGresult *PQexec(PGconn *c, const char *q) { PREDEJ(Pq, PQexec, c, q) }
int PQenterPipelineMode(PGconn *c) { PREDEJ(Pq, PQenterPipelineMode, c) }
int PQexitPipelineMode(PGconn *c) { PREDEJ(Pq, PQexitPipelineMode, c) }
char *PQfname(const PGresult *r, int i) { PREDEJ(Pq, PQfname, r, i) }
void PQfreeCancel(PGcancel *c) { PREDEJ(Pq, PQfreeCancel, c) }
void PQfreemem(void *p) { PREDEJ(Pq, PQfreemem, p) }
PGcancel *PQgetCancel(PGconn *c) { PREDEJ(Pq, PQgetCancel, c) }
Oid PQftype(const PGresult *r, int i) { PREDEJ(Pq, PQftype, r, i) }
int PQgetisnull(const PGresult *r, int t, int i) { PREDEJ(Pq, PQgetisnull, r, t, i) }
int PQgetlength(const PGresult *r, int t, int i) { PREDEJ(Pq, PQgetlength, r, t, i) }
PGresult *PQgetResult(PGconn *c) { PREDEJ(Pq, PQgetResult, c) }
char *PQgetvalue(const PGresult *r, int t, int i) { PREDEJ(Pq, PQgetvalue, r, t, i) }
int PQgssEncInUse(PGconn *c) { PREDEJ(Pq, PQgssEncInUse, c) }
int PQisBusy(PGconn *c) { PREDEJ(Pq, PQisBusy, c) }
int PQnfields(const PGresult *r) { PREDEJ(Pq, PQnfields, r) }
int PQntuples(const PGresult *r) { PREDEJ(Pq, PQntuples, r) }
int PQpipelineSync(PGconn *c) { PREDEJ(Pq, PQpipelineSync, c) }
PGresult *PQprepare(PGconn *c, const char *s, const char *q, int n, const Oid *t) { PREDEJ(Pq, PQprepare, c, s, q, n, t) }
char *PQresultErrorField(const PGresult *r, int k) { PREDEJ(Pq, PQresultErrorField, r, k) }
char *PQresultErrorMessage(const PGresult *r) { PREDEJ(Pq, PQresultErrorMessage, r) }
ExecStatusType PQresultStatus(const PGresult *r) { PREDEJ(Pq, PQresultStatus, r) }
int PQsendQuery(PGconn *c, const char *q) { PREDEJ(Pq, PQsendQuery, c, q) }
int PQsendPrepare(PGconn *c, const char *s, const char *q, int n, const Oid *t) { PREDEJ(Pq, PQsendPrepare, c, s, q, n, t) }
int PQsendQueryParams(PGconn *c, const char *q, int n, const Oid *t, const char *const *v, const int *l, const int *fm,
                      int rf)
{
    PREDEJ(Pq, PQsendQueryParams, c, q, n, t, v, l, fm, rf)
}
int PQsendQueryPrepared(PGconn *c, const char *s, int n, const char *const *v, const int *l, const int *fm, int rf)
{
    PREDEJ(Pq, PQsendQueryPrepared, c, s, n, v, l, fm, rf)
}
int PQsetSingleRowMode(PGconn *c) { PREDEJ(Pq, PQsetSingleRowMode, c) }
int PQsslInUse(PGconn *c) { PREDEJ(Pq, PQsslInUse, c) }
int PQsocket(const PGconn *c) { PREDEJ(Pq, PQsocket, c) }
ConnStatusType PQstatus(const PGconn *c) { PREDEJ(Pq, PQstatus, c) }
PGTransactionStatusType PQtransactionStatus(const PGconn *c) { PREDEJ(Pq, PQtransactionStatus, c) }
unsigned char *PQunescapeBytea(const unsigned char *s, size_t *n) { PREDEJ(Pq, PQunescapeBytea, s, n) }

}
