#!/usr/bin/env bash
# Samples the sessions of the test server every Interval seconds while a command runs, for the
# profile of bench_den on PostgreSQL: each sample is one line a session that is not idle, with
# its state, what it waits for, its statement, and the sessions that block it (their state,
# statement and the age of their transaction in ms). Run under scripts/pgtest:
#
#   scripts/pgtest bench/bench_den_vzorky.sh /tmp/vzorky 0.1 env KELVOR_TEST_ENGINE=postgres build/bin/bench_den 16 60
#
# writes /tmp/vzorky.samples (tab-separated) beside the benchmark's own output.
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
                 from pg_stat_activity b where b.pid = any(pg_blocking_pids(w.pid))), '-')
     from pg_stat_activity w
     where w.backend_type = 'client backend' and w.pid <> pg_backend_pid() and w.state <> 'idle'"
(
  while true; do
    psql -h "$KELVOR_PG_HOST" -p "$KELVOR_PG_PORT" -U "$KELVOR_PG_USER" -d postgres -At -F $'\t' -c "$sql"
    sleep "$interval"
  done
) >"$out.samples" 2>/dev/null &
vzorky=$!
"$@"
rc=$?
kill "$vzorky"
exit $rc
