#!/usr/bin/env bash
# Samples the sessions of the test server every Interval seconds while a command runs, for the
# profile of bench_den on PostgreSQL: each sample is one line a session that is not idle, with
# its state, what it waits for, its statement, the sessions that block it (their state,
# statement and the age of their transaction in ms), and the locks it waits for or holds on a
# row. Run under scripts/pgtest:
#
#   scripts/pgtest bench/bench_den_vzorky.sh /tmp/vzorky 0.1 env KELVOR_TEST_ENGINE=postgres build/bin/bench_den 16 60
#
# writes /tmp/vzorky.samples (tab-separated) beside the benchmark's own output, and the machine's
# 1-minute load average every 10 s to /tmp/vzorky.load, whose median and maximum it prints at
# the end; then, of the sessions seen waiting for a lock, the share that waited in a statement
# on S_Kont, for a function lock's own advisory lock, and on the counters of S_Param (the record
# key's apart), and the shares of the tables whose lock or rows they waited for, largest first.
set -uo pipefail
if [ $# -lt 3 ]; then
  echo "usage: bench_den_vzorky.sh OUTPUT-PREFIX INTERVAL COMMAND [ARG...]" >&2
  exit 2
fi
out=$1 interval=$2
shift 2
export PGPASSWORD=$KELVOR_PG_PASSWORD
sql="select extract(epoch from clock_timestamp())::numeric(14,2), w.state,
       coalesce(w.wait_event_type, '-'), coalesce(w.wait_event, '-'),
       regexp_replace(left(w.query, 90), '\s+', ' ', 'g'),
       coalesce((select string_agg(b.state || ' | ' || regexp_replace(left(b.query, 90), '\s+', ' ', 'g') || ' | '
                                   || round(extract(epoch from clock_timestamp() - b.xact_start) * 1000), ' ## ')
                 from pg_stat_activity b where b.pid = any(pg_blocking_pids(w.pid))), '-'),
       coalesce((select string_agg(distinct l.locktype || ':' || coalesce(l.relation::regclass::text, '') || ':'
                                   || l.granted, ' ')
                 from pg_locks l where l.pid = w.pid and (not l.granted or l.locktype = 'tuple')), '-')
     from pg_stat_activity w
     where w.backend_type = 'client backend' and w.pid <> pg_backend_pid() and w.state <> 'idle'"
(
  while true; do
    psql -h "$KELVOR_PG_HOST" -p "$KELVOR_PG_PORT" -U "$KELVOR_PG_USER" -d postgres -At -F $'\t' -c "$sql"
    sleep "$interval"
  done
) >"$out.samples" 2>/dev/null &
vzorky=$!
(
  while true; do
    cut -d' ' -f1 /proc/loadavg
    sleep 10
  done
) >"$out.load" &
zatez=$!
"$@"
rc=$?
kill "$vzorky" "$zatez"
sort -g "$out.load" | awk '{ v[NR] = $1 } END { if (NR) printf "load (1 min, every 10 s): median %s, max %s, %d samples\n", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR], NR }'
awk -F'\t' '$3 == "Lock" { n++; q = tolower($5); if (q ~ /s_kont/) k++; if ($4 == "advisory" && $5 ~ /pg_advisory_xact_lock/) a++
                         if (q ~ /update s_param/) { p++; if (q ~ /set "?inter"?=/) i++ } }
  END { if (n) printf "sessions seen waiting for a lock: %d; in a statement on S_Kont %.1f %%, for a function lock'"'"'s advisory lock %.1f %%, on the counters of S_Param %.1f %% (the record key %.1f %%)\n", n, 100 * k / n, 100 * a / n, 100 * p / n, 100 * i / n }' "$out.samples"
# What each waiting session waited for: a table's lock (a relation lock not granted), a row of a
# table (a row's lock, held while the session waits for the row's holder, or waited for behind
# another waiter), an advisory lock, or a transaction alone (a key another station inserts),
# each with the statement most often seen waiting for it (the tables are named by their numbers:
# the samples are read from another database). A row's share is at most its table's.
awk -F'\t' '$3 == "Lock" { n++; o = "a transaction"; split($7, l, " ")
                          for (j in l) { split(l[j], f, ":"); if (f[1] == "relation" && f[3] == "false") o = "table " f[2]
                                         else if (f[1] == "tuple" && o !~ /^table/) o = "rows of " f[2]
                                         else if (f[1] == "advisory" && o == "a transaction") o = "advisory" }
                          c[o]++; q[o "\t" tolower(substr($5, 1, 60))]++ }
  END { for (k in q) { split(k, p, "\t"); if (q[k] > m[p[1]]) { m[p[1]] = q[k]; s[p[1]] = p[2] } }
        for (o in c) printf "%6.1f %%  %s: %s\n", 100 * c[o] / n, o, s[o] }' "$out.samples" | sort -rn | head -8
exit $rc
