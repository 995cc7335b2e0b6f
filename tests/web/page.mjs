// What every browser's test reads of the page, without a browser driver: a test of a browser that
// playwright-core does not drive takes these alone.
import { join } from "node:path";
import { pathToFileURL } from "node:url";

export const oneFile = pathToFileURL(join(process.env.SUJIKKO_WEB_BUILD, "sujikko.html")).href;

// An answer's number from its caption in full-width digits.
export function numberOf(caption) {
    let value = 0;
    for (const c of caption) {
        const digit = c.codePointAt(0) - 0xff10;
        if (digit >= 0 && digit <= 9) {
            value = value * 10 + digit;
        }
    }
    return value;
}
