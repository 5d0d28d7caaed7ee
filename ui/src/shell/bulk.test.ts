import { afterEach, describe, expect, it } from "vitest";
import { answerOf, sendApart, type Sendable } from "./bulk";

const host = window as unknown as { __keluBulk?: unknown };

// A road as the extension gives it, holding deliveries and recording what was handed to it; it
// answers a delivery as the string or as its bytes, and takes strings of more UTF-8 bytes than
// min, as the extension does.
function road(min: number, { refuse = false } = {}) {
  const held = new Map<number, Uint8Array>();
  const sent: string[] = [];
  host.__keluBulk = {
    min,
    // The string itself, or the bytes when its characters are all Latin-1.
    takeText(delivery: number) {
      const bytes = held.get(delivery) ?? null;
      held.delete(delivery);
      if (!bytes) return null;
      const text = new TextDecoder("utf-8", { ignoreBOM: true }).decode(bytes);
      return [...text].every((c) => c.codePointAt(0)! <= 0xff) ? bytes : text;
    },
    sendText(text: string, done: (upload: number | null) => void) {
      sent.push(text);
      const taken = !refuse && new TextEncoder().encode(text).length > min;
      done(taken ? 40 + sent.length : null);
    },
  };
  return { held, sent };
}

function sent(args: Record<string, unknown>): Sendable {
  let result: Sendable | undefined;
  sendApart(args, (sendable) => (result = sendable));
  return result!;
}

afterEach(() => {
  delete host.__keluBulk;
});

// The texts that must come out the same whichever road they took.
const TEXTS = ["", "ASCII", "déjà « vu »", "😀 𝄞 astral", "a\u0000b", "\uFEFFdébut", "\uFEFF"];

describe("answerOf", () => {
  it.each(TEXTS)("gives the JSON road's answer for %j, keys in their order", async (text) => {
    const json = JSON.stringify({ text, encoding: "UTF-8", bom: false });
    const head = JSON.stringify({ text: null, encoding: "UTF-8", bom: false });
    const { held } = road(0);
    held.set(7, new TextEncoder().encode(text));
    const expected = JSON.parse(json);
    for (const reply of [json, { json: head, key: "text", text }, { json: head, key: "text", bulk: 7 }]) {
      const answer = await answerOf<Record<string, unknown>>(reply);
      expect(answer).toEqual(expected);
      expect(Object.keys(answer)).toEqual(["text", "encoding", "bom"]);
    }
  });

  it("rejects in French when the delivery is not there, or was taken already", async () => {
    const { held } = road(0);
    held.set(1, new Uint8Array([0x61]));
    const reply = { json: '{"text":null}', key: "text", bulk: 1 };
    expect(answerOf(reply)).toEqual({ text: "a" });
    await expect(answerOf(reply)).rejects.toBe("Le texte de la réponse n'est pas arrivé dans la page.");
  });
});

describe("sendApart", () => {
  it("hands the road only strings that may pass its minimum, and sends apart what it takes", () => {
    const { sent: uploads } = road(8);
    const big = "déjà vu"; // 9 bytes
    const result = sent({ path: "/a", text: big, small: "12345678", accents: "éé", flag: true });
    expect(result).toEqual({
      args: { path: "/a", text: null, small: "12345678", accents: "éé", flag: true },
      bulk: { text: 41 },
    });
    expect(uploads).toEqual([big, "12345678"]); // "/a" and "éé" cannot pass 8 bytes
  });

  it("keeps a string in the JSON when there is no road, the road refuses it, or it is not well formed", () => {
    const args = { text: "x".repeat(100), lone: "a\uD800".repeat(50) };
    expect(sent(args)).toEqual({ args, bulk: {} });
    const { sent: uploads } = road(8, { refuse: true });
    expect(sent(args)).toEqual({ args, bulk: {} });
    expect(uploads).toHaveLength(1); // the lone surrogate was never handed over
  });
});
