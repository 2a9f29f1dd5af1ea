#!/bin/sh
# Runs a test program with a throw-away PostgreSQL server (Debian's pg_virtualenv; -t keeps its
# files in a temporary folder even for root). A server that cannot be had fails the test, saying
# why; VARDEN_SKIP_POSTGRESQL_TESTS=1 skips it instead (status 77, which ctest reports as skipped).
if [ "${VARDEN_SKIP_POSTGRESQL_TESTS:-}" = 1 ]; then
    echo "PostgreSQL tests skipped: VARDEN_SKIP_POSTGRESQL_TESTS=1."
    exit 77
fi
if ! command -v pg_virtualenv >/dev/null 2>&1; then
    echo "pg_virtualenv is missing: install postgresql and postgresql-common (./dev does)," \
        "or set VARDEN_SKIP_POSTGRESQL_TESTS=1 to skip these tests." >&2
    exit 1
fi
# A port of its own: pg_virtualenv would take the first free one from 5432, which two runs
# started at once (another worktree's tests, a benchmark) both find free, and one then fails.
if [ -z "${PGPORT:-}" ]; then
    PGPORT=$((20000 + $(od -An -N2 -tu2 /dev/urandom) % 20000))
    export PGPORT
fi
pg_virtualenv -t "$@"
status=$?
if [ $status -ne 0 ]; then
    echo "The PostgreSQL tests failed (status $status); if no server was started, see the" \
        "messages of pg_virtualenv above." >&2
fi
exit $status
