#!/bin/bash
# Makes an nkey user for a position without nsc: a new ed25519 key pair from
# openssl, the seed written to SEEDFILE (mode 600, the secret the position
# keeps) and the public user key ("U...") printed, for the server's
# `authorization { users = [ { nkey: U... } ] }` and TESKALO_NET_NKEY=U...:SEEDFILE.
# Usage: scripts/make_nkey.sh SEEDFILE
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 SEEDFILE" >&2
    exit 2
fi
seedfile=$1
if [ -e "$seedfile" ]; then
    echo "$0: $seedfile exists; a seed is never written over" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 077
openssl genpkey -algorithm ed25519 -out "$work/key.pem"
openssl pkey -in "$work/key.pem" -outform DER -out "$work/private.der"
openssl pkey -in "$work/key.pem" -pubout -outform DER -out "$work/public.der"
# The nkey encoding: base32 (no padding) of the prefix bytes, the 32 raw key
# bytes and a CRC-16/XMODEM of what precedes it, little-endian.
python3 - "$work/private.der" "$work/public.der" "$work/seed" <<'PY'
import base64, sys

def crc16(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc

def encode(prefix, raw):
    body = bytes(prefix) + raw
    return base64.b32encode(body + crc16(body).to_bytes(2, "little")).decode().rstrip("=")

seed = open(sys.argv[1], "rb").read()[-32:]
public = open(sys.argv[2], "rb").read()[-32:]
user = 20 << 3  # 'U'
seed_prefix = 18 << 3  # 'S'
with open(sys.argv[3], "w") as f:
    f.write(encode([seed_prefix | (user >> 5), (user & 31) << 3], seed) + "\n")
print(encode([user], public))
PY
mv "$work/seed" "$seedfile"
