// The window's start-up against a stand-in native side that answers at once, except for the
// checker's status, which the test holds back.
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { makeWindow } from "./makeWindow";
import { startWindow } from "./startup";

const ANSWERS: Record<string, unknown> = {
  app_info: { version: "1.0", writer: false, platform: "linux" },
  prefs_load: {},
  recent_files: [],
  take_launches: [],
  system_theme: "light",
};
const ENABLED = { installed: true, enabled: true, version: "3.2", hasApp: false };
const bridgeHost = window as unknown as { webkit?: unknown };
let heldStatus: ((status: unknown) => void)[] = [];

beforeEach(() => {
  heldStatus = [];
  bridgeHost.webkit = {
    messageHandlers: {
      kelu: {
        postMessage: (message: string) => {
          const { cmd } = JSON.parse(message) as { cmd: string };
          if (cmd === "kelucorrect_status") {
            return new Promise((resolve) => heldStatus.push((status) => resolve(JSON.stringify(status))));
          }
          return Promise.resolve(JSON.stringify(ANSWERS[cmd] ?? null));
        },
      },
    },
  };
});

afterEach(() => {
  delete bridgeHost.webkit;
  document.body.replaceChildren();
});

it("shows the first document before the checker's status is known, then checks it by that status", async () => {
  vi.spyOn(console, "warn").mockImplementation(() => undefined); // the stand-in builds no menu bar
  // The test's document model has no media queries: the system's scheme stays light.
  vi.stubGlobal("matchMedia", () => ({ matches: false, addEventListener() {}, removeEventListener() {} }));
  const editors = document.createElement("div");
  document.body.append(editors);
  const { ws, state, windowMenu } = makeWindow({
    editors: () => editors,
    rerender: () => undefined,
    showCurrent: () => undefined,
    closePicker: () => undefined,
    runLatest: () => undefined,
  });
  const stop = startWindow(state, windowMenu);
  try {
    await vi.waitFor(() => expect(ws.docs).toHaveLength(1));
    expect(heldStatus).toHaveLength(1);
    expect(ws.docs[0].spell).toBe("off");
    heldStatus[0](ENABLED);
    await vi.waitFor(() => expect(ws.docs[0].spell).not.toBe("off"));
  } finally {
    stop();
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  }
});
