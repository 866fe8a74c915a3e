#!/usr/bin/env bash
# A server that vanishes from the network while stations work, as one that loses power or its
# cable: no reset reaches the stations, and none reaches the server from them. Two network
# namespaces of this script's own, joined by a veth pair: the server's (PostgreSQL on 10.231.77.1)
# and the stations' (10.231.77.2); no other traffic. In the stations' namespace:
#   PCA reads a long list on a plain connection,
#   PCT reads the same on an encrypted one that checks the server's certificate (libpq's
#       PGSSLMODE=verify-full and PGSSLROOTCERT, as the guide tells an agency),
#   PCB holds the function lock AZ and is in the middle of a save: it holds the counters' row.
# Then the server's side of the link goes down. The script prints when each station was told
# that the connection was lost and when the server ended the stations' sessions (their locks
# with them), and, as soon as PCB was told, starts PCB again from the server's own namespace,
# which takes AZ and draws a record key. Bounds: each station told within 60 s, the sessions
# gone within 45 s (before a station is told), PCB started again, with its lock and the
# counters, within 60 s of the cut; exit code 1 when one is not met, 77 when the script cannot
# run here (not root, no network namespaces, no PostgreSQL).
#
#   bench/vypadek_spojeni.sh [build/bin]
set -uo pipefail

bin=$(realpath "${1:-build/bin}")
skip() { echo "vypadek_spojeni: $*; skipped" >&2; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root"
[ -x "$bin/stanice_proces" ] || skip "no $bin/stanice_proces (build the target stanice_proces)"
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$pgbin" ] && [ -x "$pgbin/initdb" ] || skip "PostgreSQL is not installed"
command -v openssl >/dev/null || skip "openssl is not installed"

ns_srv=kvsrv$$ ns_st=kvst$$ if_srv=kvs$$ if_st=kvt$$
ip_srv=10.231.77.1 ip_st=10.231.77.2
ip netns add "$ns_srv" 2>/dev/null || skip "cannot make a network namespace"
ip netns add "$ns_st"

runner=postgres
id -u "$runner" >/dev/null 2>&1 || runner=kelvortest
id -u "$runner" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$runner"
dir=$(mktemp -d /tmp/kelvorvypadek.XXXXXX)
chmod 0755 "$dir"
data=$dir/data
stanice_pids=()

uklid() {
  for p in "${stanice_pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${stanice_pids[@]}"; do wait "$p" 2>/dev/null; done
  if [ -f "$data/postmaster.pid" ]; then
    (cd "$dir" && ip netns exec "$ns_srv" runuser -u "$runner" -- "$pgbin/pg_ctl" -D "$data" -m immediate -s stop) >/dev/null 2>&1
  fi
  ip netns del "$ns_st" 2>/dev/null
  ip netns del "$ns_srv" 2>/dev/null
  rm -rf "$dir"
}
trap uklid EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The link.
ip link add "$if_srv" type veth peer name "$if_st"
ip link set "$if_srv" netns "$ns_srv"
ip link set "$if_st" netns "$ns_st"
ip -n "$ns_srv" addr add "$ip_srv/30" dev "$if_srv"
ip -n "$ns_st" addr add "$ip_st/30" dev "$if_st"
for ns in "$ns_srv" "$ns_st"; do ip -n "$ns" link set lo up; done
ip -n "$ns_srv" link set "$if_srv" up
ip -n "$ns_st" link set "$if_st" up

# A certificate authority of this run and the server's certificate for its address.
(
  cd "$dir"
  openssl req -new -x509 -days 2 -nodes -subj "/CN=Kelvor test CA" -keyout ca.key -out ca.crt
  openssl req -new -nodes -subj "/CN=$ip_srv" -keyout server.key -out server.csr
  printf 'subjectAltName=IP:%s\n' "$ip_srv" >server.ext
  openssl x509 -req -in server.csr -days 2 -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt -extfile server.ext
) >"$dir/openssl.log" 2>&1 || { cat "$dir/openssl.log" >&2; exit 1; }
chown "$runner" "$dir/server.key" "$dir/server.crt"
chmod 0600 "$dir/server.key"

password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
server() { (cd "$dir" && ip netns exec "$ns_srv" runuser -u "$runner" -- "$@"); }
chown "$runner" "$dir"
server "$pgbin/initdb" -D "$data" -U kelvor_admin -E UTF8 --locale=C.UTF-8 --auth-local=trust \
  --auth-host=scram-sha-256 --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
cat >>"$data/postgresql.conf" <<EOF
listen_addresses = '$ip_srv,127.0.0.1'
unix_socket_directories = '$dir'
ssl = on
ssl_cert_file = '$dir/server.crt'
ssl_key_file = '$dir/server.key'
fsync = off
EOF
echo "host all all $ip_st/32 scram-sha-256" >>"$data/pg_hba.conf"
server "$pgbin/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 -s start >/dev/null || { tail "$dir/server.log" >&2; exit 1; }
psql_admin() { "$pgbin/psql" -h "$dir" -U kelvor_admin -At -v ON_ERROR_STOP=1 "$@"; }
psql_admin -d postgres -q <<EOF || exit 1
CREATE ROLE kelvor LOGIN PASSWORD '$password';
CREATE DATABASE kelvorck OWNER kelvor ENCODING 'UTF8' TEMPLATE template0;
EOF
psql_admin -d kelvorck -q -c "SET ROLE kelvor" \
  -c "CREATE TABLE s_kont (stanice VARCHAR(30), login VARCHAR(20), dprihlas TIMESTAMP(0), aplkod VARCHAR(10), aplikace VARCHAR(30))" \
  -c "CREATE TABLE s_param (inter INTEGER, smlouva INTEGER)" -c "INSERT INTO s_param VALUES (1000, 1)" \
  || exit 1

ted() { date +%s.%N; }
# A station: stanice_proces in namespace Ns under the name Jmeno, commands from the FIFO
# $dir/Soubor.in, its lines with their times in $dir/Soubor.out. More environment after the host.
spust() {
  local ns=$1 soubor=$2 jmeno=$3 host=$4 slozka=$dir/$2.home
  shift 4
  mkdir -p "$slozka" && chmod 0700 "$slozka"
  mkfifo "$dir/$soubor.in"
  ip netns exec "$ns" env QT_QPA_PLATFORM=offscreen KELVOR_TEST_ENGINE=postgres KELVOR_PG_HOST="$host" \
    KELVOR_PG_PORT=5432 KELVOR_PG_USER=kelvor KELVOR_PG_PASSWORD="$password" KELVORCK_DIR="$slozka" \
    HOME="$slozka" XDG_RUNTIME_DIR="$slozka" "$@" "$bin/stanice_proces" "$jmeno" "${jmeno,,}" kelvorck \
    <"$dir/$soubor.in" 2>"$dir/$soubor.err" \
    > >(while IFS= read -r radek; do printf '%s %s\n' "$(ted)" "$radek"; done >"$dir/$soubor.out") &
  stanice_pids+=($!)
}
posli() { printf '%s\n' "$2" >&"$1"; }
# Waits (up to Mez seconds) for a line of the station that begins with one of the words given.
cekej() {
  local jmeno=$1 mez=$2 od
  shift 2
  od=$(ted)
  while :; do
    for slovo in "$@"; do
      grep -m1 " $slovo" "$dir/$jmeno.out" 2>/dev/null && return 0
    done
    if awk -v a="$od" -v b="$(ted)" -v m="$mez" 'BEGIN { exit !(b - a > m) }'; then
      echo "$jmeno: no line $* within $mez s" >&2
      cat "$dir/$jmeno.out" "$dir/$jmeno.err" >&2
      return 1
    fi
    sleep 0.2
  done
}

spust "$ns_st" PCA PCA "$ip_srv" PGSSLMODE=disable
exec 5>"$dir/PCA.in"
spust "$ns_st" PCT PCT "$ip_srv" PGSSLMODE=verify-full PGSSLROOTCERT="$dir/ca.crt"
exec 6>"$dir/PCT.in"
spust "$ns_st" PCB PCB "$ip_srv" PGSSLMODE=disable
exec 7>"$dir/PCB.in"
for s in PCA PCT PCB; do cekej "$s" 60 PRIHLASENO >/dev/null || exit 1; done
posli 7 "zamkni AZ Aktualizace zákazníků"
cekej PCB 30 ANO NE >/dev/null || exit 1
grep -q " ANO" "$dir/PCB.out" || { echo "PCB did not get AZ" >&2; exit 1; }
[ "$(psql_admin -d kelvorck -c "select count(*) from pg_stat_ssl s join pg_stat_activity a using (pid) where a.client_addr='$ip_st' and s.ssl")" -ge 1 ] \
  || { echo "PCT is not on an encrypted connection" >&2; exit 1; }

# A long list: 100 000 rows that the server makes slowly, so that it still sends them when the link goes.
seznam="select g, repeat('x', 100), pg_sleep(0.0005)::text from generate_series(1, 100000) g"
posli 5 "cti $seznam"
posli 6 "cti $seznam"
cekej PCA 30 CTU >/dev/null && cekej PCT 30 CTU >/dev/null || exit 1
sleep 3
sessions="select count(*) from pg_stat_activity where client_addr='$ip_st'"
zamky="select count(*) from pg_locks l join pg_stat_activity a using (pid) where a.client_addr='$ip_st' and l.locktype='advisory'"
echo "before the cut: $(psql_admin -d kelvorck -c "$sessions") sessions of the stations, $(psql_admin -d kelvorck -c "$zamky") advisory locks"

posli 7 "drz"
cekej PCB 30 DRZIM >/dev/null || exit 1

ip -n "$ns_srv" link set "$if_srv" down
t0=$(ted)
echo "the server's link is down"

# PCB is started again, from the server's namespace, as soon as it was told.
konec_relaci=""
znovu=""
for _ in $(seq 1 1500); do
  n=$(psql_admin -d kelvorck -c "$sessions")
  if [ -z "$konec_relaci" ] && [ "$n" = 0 ]; then konec_relaci=$(ted); fi
  if [ -z "$znovu" ] && grep -q " CHYBA" "$dir/PCB.out"; then
    znovu=$(ted)
    spust "$ns_srv" PCB2 PCB 127.0.0.1 PGSSLMODE=disable
    exec 8>"$dir/PCB2.in"
  fi
  # Each station has answered: a list read or an error.
  hotovo=1
  for s in PCA PCT PCB; do grep -q " CHYBA\| RADKU" "$dir/$s.out" || hotovo=0; done
  [ -n "$konec_relaci" ] && [ "$hotovo" = 1 ] && break
  sleep 0.1
done

ok=0
za() { awk -v a="$t0" -v b="$1" 'BEGIN { printf "%.1f", b - a }'; }
for s in PCA PCT PCB; do
  radek=$(grep " CHYBA" "$dir/$s.out" | head -n 1)
  if [ -z "$radek" ]; then
    echo "$s: no error; its lines: $(tr '\n' '|' <"$dir/$s.out")"
    ok=1
    continue
  fi
  t=$(za "${radek%% *}")
  echo "$s told after $t s: ${radek#* CHYBA }"
  awk -v t="$t" 'BEGIN { exit !(t <= 60) }' || ok=1
done
if [ -z "$konec_relaci" ]; then
  echo "the server still has the stations' sessions after 150 s"
  exit 1
fi
t=$(za "$konec_relaci")
echo "the server ended the stations' sessions after $t s (their advisory locks now: $(psql_admin -d kelvorck -c "$zamky"))"
awk -v t="$t" 'BEGIN { exit !(t <= 45) }' || ok=1

# PCB, started again once told, takes its name, its function and the counters the cut save held.
if [ -z "$znovu" ]; then
  echo "PCB was not told, not started again"
  exit 1
fi
if cekej PCB2 60 PRIHLASENO KONEC | grep -q PRIHLASENO; then
  posli 8 "zamkni AZ Aktualizace zákazníků"
  posli 8 "klice 1"
  if cekej PCB2 30 KLICE CHYBA | grep -q KLICE && grep -q " ANO" "$dir/PCB2.out"; then
    t=$(za "$(grep " KLICE" "$dir/PCB2.out" | head -n 1 | cut -d' ' -f1)")
    echo "PCB started again $(za "$znovu") s after the cut, signed in, took AZ and drew a key $t s after the cut"
    awk -v t="$t" 'BEGIN { exit !(t <= 60) }' || ok=1
  else
    echo "PCB started again was refused: $(tr '\n' '|' <"$dir/PCB2.out")"
    ok=1
  fi
else
  echo "the name PCB is still taken: $(tr '\n' '|' <"$dir/PCB2.out")"
  ok=1
fi
exit $ok
