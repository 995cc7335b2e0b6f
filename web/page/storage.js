// The records in the page's IndexedDB: the record's twelve bytes and the history's lines. Every
// write is one transaction, so two tabs finishing at once keep the better best and both lines,
// and a tab closed mid-write leaves the write whole or not at all.
const databaseName = "sujikko";
const records = "records";
const history = "history";
const bestKey = "73582.rnk";

function request(r) {
    return new Promise((resolve, reject) => {
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
    });
}

function done(transaction) {
    return new Promise((resolve, reject) => {
        transaction.oncomplete = () => resolve();
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error);
    });
}

export class Storage {
    // Resolves to null where the browser refuses storage (a private window, a blocked site).
    static async open() {
        if (globalThis.indexedDB === undefined) {
            return null;
        }
        try {
            const opening = indexedDB.open(databaseName, 1);
            opening.onupgradeneeded = () => {
                opening.result.createObjectStore(records);
                opening.result.createObjectStore(history, { autoIncrement: true });
            };
            return new Storage(await request(opening));
        } catch {
            return null;
        }
    }

    constructor(db) {
        this.db = db;
        this.channel = globalThis.BroadcastChannel ? new BroadcastChannel(databaseName) : null;
    }

    // Another tab changed the record.
    onRecordChanged(callback) {
        if (this.channel !== null) {
            this.channel.onmessage = () => callback();
        }
    }

    async record() {
        const t = this.db.transaction(records, "readonly");
        const bytes = await request(t.objectStore(records).get(bestKey));
        return bytes instanceof Uint8Array ? bytes : new Uint8Array(0);
    }

    // A game's record and its history lines in one transaction, so that a tab closed meanwhile
    // leaves all of them or none. `record` is { bytes, better } or null; where `better` is given,
    // the bytes are kept only if `better(stored, bytes)` keeps them, and the record that stands is
    // returned.
    async putResult(record, lines) {
        const t = this.db.transaction([records, history], "readwrite");
        const lineStore = t.objectStore(history);
        for (const line of lines) {
            lineStore.add(line);
        }
        let kept = null;
        if (record !== null) {
            const store = t.objectStore(records);
            kept = record.bytes;
            // An erase is put at once, within the press that asked for it; only a new best waits
            // to be weighed against the stored one.
            const stored = record.better === undefined ? undefined : await request(store.get(bestKey));
            if (stored instanceof Uint8Array && !record.better(stored, record.bytes)) {
                kept = stored;
            } else {
                store.put(record.bytes, bestKey);
            }
        }
        // Asked for now, not once the page next idles: a reload or a closed tab just after the
        // press would otherwise take the whole write with it.
        t.commit?.();
        await done(t);
        if (record !== null && kept === record.bytes) {
            this.channel?.postMessage("record");
        }
        return kept;
    }

    async lines() {
        const t = this.db.transaction(history, "readonly");
        return request(t.objectStore(history).getAll());
    }

    // A record and history lines taken in at once, or nothing of them.
    async takeIn(bytes, better, newLines) {
        const t = this.db.transaction([records, history], "readwrite");
        if (bytes !== null) {
            const store = t.objectStore(records);
            const stored = await request(store.get(bestKey));
            if (!(stored instanceof Uint8Array) || better(stored, bytes)) {
                store.put(bytes, bestKey);
            }
        }
        if (newLines.length > 0) {
            const store = t.objectStore(history);
            const known = new Set(await request(store.getAll()));
            for (const line of newLines) {
                if (!known.has(line)) {
                    known.add(line);
                    store.add(line);
                }
            }
        }
        await done(t);
        this.channel?.postMessage("record");
    }
}
