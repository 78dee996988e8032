#!/usr/bin/env bash
# A CUPS daemon of its own for a printing test, private to it: configuration, spool, logs and
# its socket all in DIR, no network port, so it never meets the machine's CUPS or another
# test's. Adds the queues `accepting` (cups-pdf), `offline` (cups-pdf, stopped but accepting
# jobs), `rejecting` (cups-pdf, refusing jobs) and `doomed` (cups-pdf, for a test to delete).
#   privatecups.sh DIR      starts it and prints the socket's path; the daemon's pid is in DIR/pid
# Exits 2 with the reason on stderr when CUPS cannot run here. Jobs that cups-pdf prints land in
# the job's user's ~/PDF, as cups-pdf is set up by Debian.
set -euo pipefail
dir=$1
for program in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/sbin/cupsreject /usr/sbin/cupsdisable; do
    [ -x "$program" ] || { echo "$program is missing: run scripts/setup.sh" >&2; exit 2; }
done
# cups-pdf's backend is root's alone (mode 0700): only a daemon started as root can run it.
[ "$(id -u)" -eq 0 ] || { echo "cups-pdf runs only under a CUPS daemon started as root" >&2; exit 2; }
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -r "$ppd" ] || { echo "printer-driver-cups-pdf is missing: run scripts/setup.sh" >&2; exit 2; }
mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log}
socket=$dir/cups.sock
# cupsd hands the filters to `lp`, which must reach the spool.
chgrp -R lp "$dir"
chmod -R g+rwX "$dir"
chmod 755 "$dir"
cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
FileDevice Yes
CONF
cat >"$dir/etc/cupsd.conf" <<CONF
Listen $socket
LogLevel ${PRIVATE_CUPS_LOGLEVEL:-info}
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
/usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/pid"
for _ in $(seq 100); do
    [ -S "$socket" ] && break
    kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
    sleep 0.1
done
if ! [ -S "$socket" ]; then
    echo "cupsd did not start:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tail -5 >&2
    exit 2
fi
for queue in accepting offline rejecting doomed; do
    /usr/sbin/lpadmin -h "$socket" -p "$queue" -E -v cups-pdf:/ -P "$ppd" \
        || { echo "lpadmin could not add the queue $queue" >&2; exit 2; }
done
/usr/sbin/cupsdisable -h "$socket" offline
/usr/sbin/cupsreject -h "$socket" rejecting
echo "$socket"
