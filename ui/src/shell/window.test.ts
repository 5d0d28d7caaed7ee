import { afterEach, describe, expect, it } from "vitest";
import { onCloseRequested } from "./window";

const host = window as unknown as {
  webkit?: { messageHandlers: { kelu: { postMessage(message: string): Promise<unknown> } } };
  __keluEvents?: EventTarget;
};

function recordCommands(): string[] {
  const sent: string[] = [];
  host.webkit = {
    messageHandlers: {
      kelu: {
        postMessage: async (message) => {
          sent.push(JSON.parse(message).cmd);
          return "null";
        },
      },
    },
  };
  return sent;
}

async function requestClose() {
  host.__keluEvents!.dispatchEvent(new CustomEvent("kelu:close-requested", { detail: null }));
  await new Promise((done) => setTimeout(done, 0));
}

afterEach(() => {
  delete host.webkit;
});

describe("onCloseRequested", () => {
  it.each([
    [false, ["shell:event.listen", "shell:window.destroy"]],
    [true, ["shell:event.listen"]],
  ])("prevented %s: destroys the window only when not prevented", async (prevent, expected) => {
    const sent = recordCommands();
    const stop = await onCloseRequested(async (request) => {
      if (prevent) request.preventDefault();
    });
    await requestClose();
    stop();
    expect(sent.slice(0, expected.length)).toEqual(expected);
    expect(sent.includes("shell:window.destroy")).toBe(!prevent);
  });
});
