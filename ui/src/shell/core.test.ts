import { afterEach, describe, expect, it } from "vitest";
import { invoke, listen, rejectionOf } from "./core";

type Handler = { postMessage(message: string): Promise<unknown> };
const host = window as unknown as { webkit?: { messageHandlers: { kelu: Handler } } };

function bridgeAnswering(answer: (message: string) => Promise<unknown>): string[] {
  const sent: string[] = [];
  host.webkit = {
    messageHandlers: {
      kelu: {
        postMessage: (message) => {
          sent.push(message);
          return answer(message);
        },
      },
    },
  };
  return sent;
}

afterEach(() => {
  delete host.webkit;
});

describe("invoke", () => {
  it("sends the command and its arguments as JSON text and parses the answer", async () => {
    const sent = bridgeAnswering(async () => '{"b":1,"a":[2]}');
    await expect(invoke("read_text", { path: "/a", force: true })).resolves.toEqual({ b: 1, a: [2] });
    expect(sent).toEqual(['{"cmd":"read_text","args":{"path":"/a","force":true}}']);
  });

  it("sends a big string apart and takes a big answer text from the road", async () => {
    const uploads: string[] = [];
    const road = window as unknown as { __keluBulk?: unknown };
    road.__keluBulk = {
      min: 4,
      takeText: (delivery: number) => (delivery === 3 ? "réponse" : null),
      // Taken, as by the extension, when over min UTF-8 bytes.
      sendText: (text: string, done: (upload: number | null) => void) =>
        done(new TextEncoder().encode(text).length > 4 ? uploads.push(text) : null),
    };
    const sent = bridgeAnswering(async () => ({ json: '{"text":null,"n":1}', key: "text", bulk: 3 }));
    try {
      await expect(invoke("write_text", { path: "/a", text: "évident" })).resolves.toEqual({ text: "réponse", n: 1 });
    } finally {
      delete road.__keluBulk;
    }
    expect(sent).toEqual(['{"cmd":"write_text","args":{"path":"/a","text":null},"bulk":{"text":1}}']);
    expect(uploads).toEqual(["évident"]);
  });

  it("rejects with the value carried as JSON text in the error message", async () => {
    bridgeAnswering(async () => {
      throw new Error('{"code":"io","message":"Lecture impossible"}');
    });
    await expect(invoke("read_text")).rejects.toEqual({ code: "io", message: "Lecture impossible" });
  });

  it("rejects in French when the page runs outside the program", async () => {
    await expect(invoke("app_info")).rejects.toBe("Le pont vers l'application est indisponible.");
    await expect(listen("launch", () => {})).rejects.toBe("Le pont vers l'application est indisponible.");
  });
});

describe("rejectionOf", () => {
  it.each([
    [new Error('"Texte refusé"'), "Texte refusé"],
    [new Error("pas du JSON"), "pas du JSON"],
    ["null", null],
  ])("reads %s", (error, expected) => {
    expect(rejectionOf(error)).toEqual(expected);
  });
});

describe("listen", () => {
  it("delivers the payload of each event until unlistened", async () => {
    const sent = bridgeAnswering(async () => "null");
    const seen: unknown[] = [];
    const stop = await listen<{ n: number }>("launch", (payload) => seen.push(payload));
    const events = (window as unknown as { __keluEvents: EventTarget }).__keluEvents;
    events.dispatchEvent(new CustomEvent("launch", { detail: { n: 1 } }));
    stop();
    events.dispatchEvent(new CustomEvent("launch", { detail: { n: 2 } }));
    expect(seen).toEqual([{ n: 1 }]);
    expect(sent).toEqual([
      '{"cmd":"shell:event.listen","args":{"event":"launch"}}',
      '{"cmd":"shell:event.unlisten","args":{"event":"launch"}}',
    ]);
  });
});
