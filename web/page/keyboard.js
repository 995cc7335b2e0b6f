// Plays the page from the keyboard as the desktop's window is played: while a question waits the
// arrow keys answer; Tab and Shift+Tab go round the controls in reading order, the range options
// standing in it as one; Enter presses a button as Space does. A held key answers or presses
// once. The first key of any kind shows the focus ring from then on.
const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

export class KeyboardPlayer {
    // `board`: questionWaits(), numbersStacked(), pressAnswer(index), usable(element).
    constructor(readingOrder, board) {
        this.readingOrder = readingOrder;
        this.board = board;
        this.down = new Set();
        this.used = false;
        document.addEventListener("keydown", (e) => this.keyDown(e), true);
        document.addEventListener("keyup", (e) => this.down.delete(e.code), true);
        window.addEventListener("blur", () => this.down.clear());
    }

    keyDown(e) {
        if (!this.used) {
            this.used = true;
            document.body.classList.add("keyboard");
        }
        // A modal question keeps its own keys.
        if (document.querySelector("dialog[open]") !== null) {
            return;
        }
        const repeat = e.repeat || this.down.has(e.code);
        this.down.add(e.code);
        const target = document.activeElement;
        if (e.key in arrows) {
            e.preventDefault();
            if (!repeat) {
                this.arrow(e.key, target);
            }
            return;
        }
        if (e.key === "Tab") {
            if (e.ctrlKey || e.altKey || e.metaKey) {
                return;
            }
            e.preventDefault();
            this.moveFocus(!e.shiftKey);
            return;
        }
        if (e.key === "Enter" || e.key === " ") {
            if (repeat) {
                e.preventDefault();
                return;
            }
            if (e.key === "Enter" && target instanceof HTMLButtonElement) {
                e.preventDefault();
                target.click();
            }
        }
    }

    arrow(key, target) {
        if (this.board.questionWaits()) {
            const index = { ArrowLeft: 0, ArrowRight: 1 }[key] ??
                (this.board.numbersStacked() ? { ArrowUp: 0, ArrowDown: 1 }[key] : undefined);
            if (index !== undefined) {
                this.board.pressAnswer(index);
                return;
            }
        }
        // On the ranges the arrows move among them as they stand, two by two, and choose.
        if (target instanceof HTMLInputElement && target.type === "radio") {
            const [dx, dy] = arrows[key];
            const here = target.getBoundingClientRect();
            let best = null;
            let bestDistance = Infinity;
            for (const other of document.querySelectorAll('input[name="range"]')) {
                const there = other.getBoundingClientRect();
                const x = there.left - here.left;
                const y = there.top - here.top;
                const along = x * dx + y * dy;
                const across = Math.abs(x * dy) + Math.abs(y * dx);
                if (other !== target && along > 0 && across < 1 && along < bestDistance) {
                    best = other;
                    bestDistance = along;
                }
            }
            if (best !== null) {
                best.focus();
                best.click();
            }
        }
    }

    moveFocus(forward) {
        const chain = this.readingOrder
            .map((element) => element)
            .filter((element) => this.board.usable(element))
            .filter((element) => !(element.type === "radio") || element.checked);
        if (chain.length === 0) {
            return;
        }
        let current = document.activeElement;
        if (current instanceof HTMLInputElement && current.type === "radio") {
            current = chain.find((element) => element.type === "radio") ?? current;
        }
        const at = chain.indexOf(current);
        const size = chain.length;
        let index = at < 0 ? (forward ? -1 : 0) : at;
        index = (((index + (forward ? 1 : -1)) % size) + size) % size;
        chain[index].focus();
    }
}
