// teskalo-netput URL BUCKET KEY VALUE: puts one value into a key-value bucket,
// as a hand with a NATS client would; the end-to-end tests use it to plant
// what no position writes. Exit status 0 when the server confirmed it.

#include <nats/nats.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: teskalo-netput URL BUCKET KEY VALUE\n");
        return 2;
    }
    natsConnection* conn = nullptr;
    jsCtx* js = nullptr;
    kvStore* kv = nullptr;
    natsStatus s = natsConnection_ConnectTo(&conn, argv[1]);
    if (s == NATS_OK) s = natsConnection_JetStream(&js, conn, nullptr);
    if (s == NATS_OK) s = js_KeyValue(&kv, js, argv[2]);
    if (s == NATS_OK) s = kvStore_PutString(nullptr, kv, argv[3], argv[4]);
    if (s != NATS_OK) std::fprintf(stderr, "teskalo-netput: %s\n", natsStatus_GetText(s));
    kvStore_Destroy(kv);
    jsCtx_Destroy(js);
    natsConnection_Destroy(conn);
    nats_Close();
    return s == NATS_OK ? 0 : 1;
}
