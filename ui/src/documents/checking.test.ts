import { forEachDiagnostic } from "@codemirror/lint";
import type { Extension } from "@codemirror/state";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { backend } from "../backend";
import { CHECKER_DELAY_MS, CHECKER_FAILURE_PREFIX, CHECKER_MAX_CHARS, checkerTrouble } from "../editor/checker";
import { ignoredRemarks, remarkKey } from "../editor/checkerRemarks";
import { type EditorTarget, checkerCompartment, setChecker } from "../editor/editor";
import { DEFAULT_PREFS } from "../prefs";
import { type CheckerHost, configureAllCheckers, configureChecker } from "./checking";
import type { Banner, Doc } from "./doc";
import { testDoc } from "./doc.testing";

// The native side is not here: a stand-in bridge answers the checker command the way the real
// one does, as JSON text, or fails with a French message carried as JSON text.
type Reply = unknown[] | { fail: string } | Promise<unknown[]>;
interface Sent {
  text: string;
  international: boolean;
}
const sent: Sent[] = [];
let replies: ((request: Sent) => Reply)[] = [];
const bridgeHost = window as unknown as { webkit?: unknown };

beforeEach(() => {
  vi.useFakeTimers();
  sent.length = 0;
  replies = [];
  bridgeHost.webkit = {
    messageHandlers: {
      kelu: {
        postMessage: async (message: string) => {
          const { cmd, args } = JSON.parse(message) as { cmd: string; args: Sent };
          if (cmd !== "kelucorrect_check") throw new Error(JSON.stringify(`commande ${cmd}`));
          sent.push(args);
          const reply = await (replies.shift() ?? (() => []))(args);
          if (!Array.isArray(reply)) throw new Error(JSON.stringify(reply.fail));
          return JSON.stringify(reply);
        },
      },
    },
  };
});

afterEach(() => {
  vi.useRealTimers();
  delete bridgeHost.webkit;
});

const ENABLED = { installed: true, enabled: true, version: "3.2", hasApp: false };

function windowHost(fields: Partial<CheckerHost> = {}) {
  const installs: (Extension | null)[] = [];
  let rerenders = 0;
  const host: CheckerHost = {
    backend,
    prefs: DEFAULT_PREFS,
    status: ENABLED,
    setChecker: (editor: EditorTarget, linter: Extension | null) => {
      installs.push(linter);
      setChecker(editor, linter);
    },
    rerender: () => rerenders++,
    ...fields,
  };
  return { host, installs, rerenders: () => rerenders };
}

const docOf = (text: string, fields: Partial<Doc> = {}) =>
  testDoc({ text, extensions: checkerCompartment.of([]), ...fields });

/** Lets the lint delay pass and the check's answer arrive. */
async function check(ms = CHECKER_DELAY_MS): Promise<void> {
  await vi.advanceTimersByTimeAsync(ms);
}

const remarksShown = (doc: Doc) => {
  const out: string[] = [];
  forEachDiagnostic(doc.editor.state, (_, from, to) => out.push(doc.editor.state.sliceDoc(from, to)));
  return out;
};

const type = (doc: Doc, text: string) =>
  doc.editor.dispatch({ changes: { from: doc.editor.state.doc.length, insert: text } });

const chattRemark = (text: string, rule = "R1") => {
  const from = text.indexOf("chatt");
  return {
    from,
    to: from + 5,
    category: "Spelling",
    severity: "error",
    message: "Mot inconnu",
    suggestions: ["chat"],
    rule,
  };
};

describe("configureChecker", () => {
  it.each([
    ["spelling on, Québec French", {}, ENABLED, "plain", "qc"],
    ["international French", { spellInternational: true }, ENABLED, "markdown", "intl"],
    ["the preference off", { spelling: false }, ENABLED, "plain", "off"],
    ["a checker not enabled", {}, { ...ENABLED, enabled: false }, "plain", "off"],
    ["no checker status", {}, null, "plain", "off"],
    ["another language", {}, ENABLED, "python", "off"],
  ])("with %s the state is %s", (_, prefs, status, lang, spell) => {
    const doc = docOf("Bonjour", { lang });
    configureChecker(doc, windowHost({ prefs: { ...DEFAULT_PREFS, ...prefs }, status }).host);
    expect(doc.spell).toBe(spell);
  });

  it("checks 900 ms after installing, with the text and the variant, and shows the remarks", async () => {
    const text = "Un chatt noir";
    const doc = docOf(text);
    const { host } = windowHost({ prefs: { ...DEFAULT_PREFS, spellInternational: true } });
    replies.push(() => [chattRemark(text)]);
    configureChecker(doc, host);
    await check(CHECKER_DELAY_MS - 1);
    expect(sent).toEqual([]);
    await check(1);
    expect(sent).toEqual([{ text, international: true }]);
    expect(remarksShown(doc)).toEqual(["chatt"]);
  });

  it("installs a linter only when the state changes; leaving the checked languages removes the remarks", async () => {
    const text = "Un chatt";
    const doc = docOf(text);
    const { host, installs } = windowHost();
    replies.push(() => [chattRemark(text)]);
    configureChecker(doc, host);
    await check();
    configureChecker(doc, host);
    await check();
    expect(installs).toHaveLength(1);
    expect(sent).toHaveLength(1);
    expect(remarksShown(doc)).toEqual(["chatt"]);
    doc.lang = "json";
    configureChecker(doc, host);
    expect([doc.spell, installs.at(-1), remarksShown(doc)]).toEqual(["off", null, []]);
  });

  it("checks a text of 200,000 units; one of 200,001 is not checked", async () => {
    const { host } = windowHost();
    const fits = docOf("a".repeat(CHECKER_MAX_CHARS), { lang: "markdown" });
    const over = docOf("a".repeat(CHECKER_MAX_CHARS + 1), { lang: "markdown" });
    configureAllCheckers([fits, over], host);
    await check();
    expect([fits.spell, over.spell]).toEqual(["qc", "off"]);
    expect(sent.map((s) => s.text.length)).toEqual([CHECKER_MAX_CHARS]);
  });

  it("sends nothing for a blank text", async () => {
    const doc = docOf("  \n\n\t \n");
    configureChecker(doc, windowHost().host);
    await check();
    expect(doc.spell).toBe("qc");
    expect(sent).toEqual([]);
    expect(remarksShown(doc)).toEqual([]);
  });

  it("keeps the linter of a text grown past the limit, sends nothing and says why", async () => {
    const doc = docOf("Bonjour");
    configureChecker(doc, windowHost().host);
    await check();
    expect(checkerTrouble(doc.editor.state)).toBeNull();
    type(doc, "a".repeat(CHECKER_MAX_CHARS));
    await check();
    expect(doc.spell).toBe("qc");
    expect(sent).toHaveLength(1);
    expect(checkerTrouble(doc.editor.state)).toBe(
      `KeluCorrect ne vérifie pas ce texte : il dépasse ${new Intl.NumberFormat("fr-CA").format(200000)} caractères.`,
    );
  });

  it("drops the answer to a text that changed while it was checked", async () => {
    const text = "Un chatt";
    const doc = docOf(text);
    let answer: (remarks: unknown[]) => void = () => {};
    replies.push(
      () => new Promise((resolve) => (answer = resolve)),
      () => [],
    );
    configureChecker(doc, windowHost().host);
    await check();
    type(doc, " noir");
    answer([chattRemark(text)]);
    await check(0);
    expect(remarksShown(doc)).toEqual([]);
    await check();
    expect(sent.map((s) => s.text)).toEqual([text, "Un chatt noir"]);
  });

  it("re-creates every checked document's linter when the variant changes, which checks again", async () => {
    const a = docOf("Premier");
    const b = docOf("Second", { lang: "markdown" });
    const c = docOf("{}", { lang: "json" });
    const { host, installs } = windowHost();
    configureAllCheckers([a, b, c], host);
    await check();
    const intl = { ...host, prefs: { ...DEFAULT_PREFS, spellInternational: true } };
    configureAllCheckers([a, b, c], intl);
    expect([a.spell, b.spell, c.spell, installs.length]).toEqual(["intl", "intl", "off", 4]);
    await check();
    expect(sent).toEqual([
      { text: "Premier", international: false },
      { text: "Second", international: false },
      { text: "Premier", international: true },
      { text: "Second", international: true },
    ]);
  });
});

describe("a failing checker", () => {
  const failing = () => ({ fail: "Le correcteur n'a pas répondu à temps." });
  const failureBanner: Banner = {
    kind: "warn",
    text: CHECKER_FAILURE_PREFIX + "Le correcteur n'a pas répondu à temps.",
  };

  it("shows its banner once per run of failures, and again after a success", async () => {
    const doc = docOf("Bonjour");
    const win = windowHost();
    replies.push(failing, failing, failing);
    configureChecker(doc, win.host);
    await check();
    expect(doc.banner).toEqual(failureBanner);
    expect(win.rerenders()).toBe(1);
    doc.banner = null; // the user closed it
    type(doc, " a");
    await check();
    type(doc, " b");
    await check();
    expect([doc.banner, win.rerenders()]).toEqual([null, 1]);
    // The button still tells that nothing is checked.
    expect(checkerTrouble(doc.editor.state)).toBe(failureBanner.text);
    type(doc, " c");
    await check();
    expect(checkerTrouble(doc.editor.state)).toBeNull();
    expect(win.rerenders()).toBe(2);
    replies.push(failing);
    type(doc, " d");
    await check();
    expect(doc.banner).toEqual(failureBanner);
    expect(sent).toHaveLength(5);
  });

  it("clears the remarks shown before", async () => {
    const text = "Un chatt";
    const doc = docOf(text);
    replies.push(() => [chattRemark(text)], failing);
    configureChecker(doc, windowHost().host);
    await check();
    expect(remarksShown(doc)).toEqual(["chatt"]);
    type(doc, ".");
    await check();
    expect(remarksShown(doc)).toEqual([]);
  });

  it("starts clear with a linter installed anew", async () => {
    const doc = docOf("Bonjour");
    const win = windowHost();
    replies.push(failing, failing);
    configureChecker(doc, win.host);
    await check();
    doc.banner = null;
    configureChecker(doc, { ...win.host, prefs: { ...DEFAULT_PREFS, spellInternational: true } });
    expect(checkerTrouble(doc.editor.state)).toBeNull();
    await check();
    expect(doc.banner).toEqual(failureBanner);
  });

  const lossy =
    "Certains octets ne sont pas valides en Windows-1252 : ils sont affichés « � » et seraient perdus à l'enregistrement. Essayez Outils → Rouvrir avec l'encodage.";
  it.each<[string, Banner | null, boolean]>([
    ["no banner", null, true],
    [
      "a notice",
      { kind: "info", text: "Fichier volumineux : coloration syntaxique désactivée." },
      true,
    ],
    ["an earlier failure", { kind: "warn", text: CHECKER_FAILURE_PREFIX + "autre" }, true],
    [
      "a change made outside",
      { kind: "changed", text: "Le fichier a été modifié par un autre programme. Recharger ?" },
      false,
    ],
    [
      "a deleted file",
      {
        kind: "deleted",
        text: "Le fichier a été supprimé ou déplacé sur le disque. Enregistrez pour le recréer.",
      },
      false,
    ],
    ["bytes a save would lose", { kind: "warn", text: lossy }, false],
  ])("takes the place of %s: %s", async (_, banner, replaced) => {
    const doc = docOf("Bonjour", { banner });
    const win = windowHost();
    replies.push(failing);
    configureChecker(doc, win.host);
    await check();
    expect(doc.banner).toEqual(replaced ? failureBanner : banner);
    expect(checkerTrouble(doc.editor.state)).toBe(failureBanner.text);
    expect(win.rerenders()).toBe(1);
  });
});

describe("ignoring a remark", () => {
  it("hides it at once where chosen and from the other documents at their next check", async () => {
    const textA = "Le chatt dort";
    const textB = "Un chatt, un chatt";
    const a = docOf(textA);
    const b = docOf(textB);
    const second = textB.lastIndexOf("chatt");
    const bRemarks = () => [
      chattRemark(textB, "R-ign"),
      { ...chattRemark(textB, "R-ign"), from: second, to: second + 5 },
      { ...chattRemark(textB, "R-other"), message: "Autre règle" },
    ];
    replies.push(() => [chattRemark(textA, "R-ign")], bRemarks, bRemarks);
    const { host } = windowHost();
    configureAllCheckers([a, b], host);
    await check();
    expect([remarksShown(a), remarksShown(b)]).toEqual([["chatt"], ["chatt", "chatt", "chatt"]]);
    forEachDiagnostic(a.editor.state, (d, from, to) =>
      d.actions!.find((x) => x.name === "Ignorer")!.apply(a.editor.view!, from, to),
    );
    expect(remarksShown(a)).toEqual([]);
    expect(ignoredRemarks.has(remarkKey("R-ign", "chatt"))).toBe(true);
    expect(remarksShown(b)).toHaveLength(3);
    type(b, " ");
    await check();
    const messages: string[] = [];
    forEachDiagnostic(b.editor.state, (d) => messages.push(d.message));
    expect(messages).toEqual(["Autre règle"]);
  });
});
