#!/bin/sh
# A throwaway PostgreSQL cluster on loopback for the score-server tests.
#
#   pg-test-cluster.sh start DIR PORT   creates a fresh cluster in DIR, starts it on
#                                       127.0.0.1:PORT and prints its connection string
#   pg-test-cluster.sh stop DIR         stops it (the files stay until the next start)
#
# PostgreSQL refuses to run as root; as root the cluster runs as the postgres user.
# Only local connections are accepted (trust authentication on loopback and on the
# socket in DIR), so never point DIR at anything but a scratch folder.
set -eu

PGBIN=${PGBIN:-/usr/lib/postgresql/15/bin}

usage() {
    echo "usage: $0 start DIR PORT | stop DIR" >&2
    exit 2
}

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

[ $# -ge 2 ] || usage
cmd=$1
dir=$2

case $cmd in
start)
    [ $# -eq 3 ] || usage
    port=$3
    case $port in *[!0-9]*|'') echo "$0: bad port: $port" >&2; exit 2 ;; esac
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    # A cluster left running by an earlier start is stopped first.
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$PGBIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    # Remove only a cluster this script made (it has PG_VERSION in it).
    if [ -f "$dir/data/PG_VERSION" ]; then
        rm -rf "$dir/data"
    fi
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$dir"
    fi
    as_owner "$PGBIN/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --no-sync \
        >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    as_owner "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c full_page_writes=off" \
        start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    echo "host=127.0.0.1 port=$port user=postgres dbname=postgres"
    ;;
stop)
    [ $# -eq 2 ] || usage
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$PGBIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    fi
    ;;
*)
    usage
    ;;
esac
