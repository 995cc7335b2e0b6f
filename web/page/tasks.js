// The page's next task: a message to itself, which lets the browser's other tasks, a press or
// a frame, go first, as a timer would without waiting for one.
export function nextTask() {
    return new Promise((resolve) => {
        const turn = new MessageChannel();
        turn.port1.onmessage = () => {
            turn.port1.close();
            resolve();
        };
        turn.port2.postMessage(null);
    });
}
