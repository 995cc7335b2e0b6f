// The desktop's two files, byte for byte, for a parent to carry records between the desktop and
// the browser: the 12-byte best record and the history as tab-separated lines.
export const recordFileName = "73582.rnk";
export const historyFileName = "sujikko-history.tsv";
export const recordSize = 12;

const encoder = new TextEncoder();

// The history as the desktop writes it: its header line, then a line per game, each ended.
export function historyFile(header, lines) {
    return encoder.encode([header, ...lines].map((line) => line + "\n").join(""));
}

// The games of a history file, or why it is refused: every line must be one the game writes,
// under the desktop's header, so a garbled file changes nothing.
export function readHistoryFile(bytes, core) {
    let text;
    try {
        text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    } catch {
        return { error: "garbled" };
    }
    if (!text.endsWith("\n")) {
        return { error: "garbled" };
    }
    const [header, ...lines] = text.slice(0, -1).split("\n");
    if (!core.historyHeaderValid(header) || !lines.every((line) => core.historyValid(line))) {
        return { error: "garbled" };
    }
    return { lines };
}

// The record's bytes, or why they are refused.
export function readRecordFile(bytes) {
    return bytes.length === recordSize ? { record: bytes } : { error: "size" };
}
