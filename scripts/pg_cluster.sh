#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the board's tests and load test:
#
#   url=$(scripts/pg_cluster.sh start DIR)   # makes DIR, starts a cluster there on a free loopback port
#   scripts/pg_cluster.sh stop DIR           # stops it and removes DIR
#
# The server runs as the postgres user when started by root (PostgreSQL refuses to run as root), as the
# caller otherwise; it trusts local connections, listens on 127.0.0.1 only and keeps its socket in DIR.
# Prints the cluster's URL on stdout; everything else goes to stderr and DIR/server.log.
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "pg_cluster: PostgreSQL's server programs are not installed (scripts/setup.sh installs them)" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "${1:-}" in
  start)
    dir=${2:?pg_cluster start DIR}
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
    as_owner "$bin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    # A port nobody listens on now; another cluster could still take it first, so a failed start tries again.
    for _ in 1 2 3 4 5; do
      port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
      if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >&2; then
        echo "postgresql://postgres@127.0.0.1:$port/postgres"
        exit 0
      fi
    done
    cat "$dir/server.log" >&2
    exit 1
    ;;
  stop)
    dir=${2:?pg_cluster stop DIR}
    if [ -d "$dir/data" ]; then as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >&2 || true; fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: scripts/pg_cluster.sh start DIR | stop DIR" >&2
    exit 2
    ;;
esac
