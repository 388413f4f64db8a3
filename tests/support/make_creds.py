#!/usr/bin/env python3
"""A server in operator mode and credentials files for it, made without nsc.

Usage: make_creds.py DIR
Writes DIR/server.conf (the operator, a system account and the account
APRIL, preloaded in a MEMORY resolver), DIR/pos-a.creds and DIR/pos-b.creds
(users of APRIL) and DIR/stranger.creds (a user of an account the server
does not know). Keys come from openssl, written as nkeys; every JWT is
signed with ed25519 by its issuer's key, as nsc would.
"""
import base64
import json
import os
import subprocess
import sys
import time


def crc16(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc


def nkey(prefix, raw):
    body = bytes(prefix) + raw
    return base64.b32encode(body + crc16(body).to_bytes(2, "little")).decode().rstrip("=")


def openssl(*args):
    return subprocess.run(["openssl", *args], check=True, capture_output=True).stdout


class Key:
    def __init__(self, out, name, prefix):
        self.pem = os.path.join(out, name + ".pem")
        openssl("genpkey", "-algorithm", "ed25519", "-out", self.pem)
        seed = openssl("pkey", "-in", self.pem, "-outform", "DER")[-32:]
        public = openssl("pkey", "-in", self.pem, "-pubout", "-outform", "DER")[-32:]
        p = prefix << 3
        self.public = nkey([p], public)
        self.seed = nkey([144 | (p >> 5), (p & 31) << 3], seed)


def b64(data):
    return base64.urlsafe_b64encode(data).decode().rstrip("=")


def jwt(out, issuer, subject, name, claims):
    header = b64(json.dumps({"typ": "JWT", "alg": "ed25519-nkey"}).encode())
    body = {"jti": b64(os.urandom(16)), "iat": int(time.time()), "iss": issuer.public,
            "name": name, "sub": subject, "nats": claims}
    signed = header + "." + b64(json.dumps(body).encode())
    data = os.path.join(out, "signed.txt")
    with open(data, "w") as f:
        f.write(signed)
    return signed + "." + b64(openssl("pkeyutl", "-sign", "-rawin", "-inkey", issuer.pem, "-in", data))


def account(out, operator, key, name, jetstream):
    limits = {"subs": -1, "data": -1, "payload": -1, "imports": -1, "exports": -1,
              "wildcards": True, "conn": -1, "leaf": -1}
    if jetstream:
        limits.update({"mem_storage": -1, "disk_storage": -1, "streams": -1, "consumer": -1})
    return jwt(out, operator, key.public, name, {"type": "account", "version": 2, "limits": limits})


def creds(out, account_key, name):
    user = Key(out, name, 20)
    token = jwt(out, account_key, user.public, name, {"type": "user", "version": 2, "pub": {},
                                                      "sub": {}, "subs": -1, "data": -1,
                                                      "payload": -1})
    with open(os.path.join(out, name + ".creds"), "w") as f:
        f.write("-----BEGIN NATS USER JWT-----\n" + token + "\n------END NATS USER JWT------\n\n"
                "-----BEGIN USER NKEY SEED-----\n" + user.seed +
                "\n------END USER NKEY SEED------\n")


def main(out):
    operator = Key(out, "operator", 14)  # 'O'
    system, april, stranger = (Key(out, n, 0) for n in ("system", "april", "stranger"))  # 'A'
    op = jwt(out, operator, operator.public, "station", {"type": "operator", "version": 2})
    with open(os.path.join(out, "server.conf"), "w") as f:
        f.write('operator: "%s"\nsystem_account: %s\nresolver: MEMORY\nresolver_preload: {\n'
                '  %s: "%s"\n  %s: "%s"\n}\n' %
                (op, system.public, system.public, account(out, operator, system, "SYS", False),
                 april.public, account(out, operator, april, "APRIL", True)))
    creds(out, april, "pos-a")
    creds(out, april, "pos-b")
    creds(out, stranger, "stranger")


if __name__ == "__main__":
    main(sys.argv[1])
