import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ModalHost } from "./Modal";
import { type ModalButton, ModalQueue } from "../documents/modalQueue";
import { click, type Mounted, mount, mouseDown, press, settle } from "./testDom";

const SAVE_QUESTION: ModalButton[] = [
  { label: "Enregistrer", value: "save", kind: "primary" },
  { label: "Ne pas enregistrer", value: "discard", kind: "danger" },
  { label: "Annuler", value: "cancel" },
];

let queue: ModalQueue;
let refocus: ReturnType<typeof vi.fn<() => void>>;
let view: Mounted;

const dialog = () => document.querySelector<HTMLElement>(".modal");
const title = () => dialog()?.querySelector("h2")?.textContent;
const button = (label: string) =>
  Array.from(document.querySelectorAll<HTMLButtonElement>(".buttons button")).find(
    (b) => b.textContent === label,
  )!;

// Queue changes re-render the host, so they run inside act.
const inAct = <T,>(fn: () => T): T => {
  let out!: T;
  act(() => {
    out = fn();
  });
  return out;
};

beforeEach(() => {
  refocus = vi.fn<() => void>();
  queue = new ModalQueue(refocus);
  view = mount(<ModalHost queue={queue} />);
});

afterEach(() => view.unmount());

describe("modal queue", () => {
  it("shows one dialog at a time, in order, each caller getting its own answer", async () => {
    const first = inAct(() => queue.ask("Première", "Un", SAVE_QUESTION));
    const second = inAct(() => queue.ask("Deuxième", "Deux", [{ label: "Oui", value: "yes" }]));
    await settle();
    expect(document.querySelectorAll(".modal")).toHaveLength(1);
    expect(title()).toBe("Première");

    click(button("Ne pas enregistrer"));
    await expect(first).resolves.toBe("discard");
    expect(title()).toBe("Deuxième");
    expect(queue.isOpen()).toBe(true);

    click(button("Oui"));
    await expect(second).resolves.toBe("yes");
    expect(dialog()).toBeNull();
    expect(queue.isOpen()).toBe(false);
  });

  it("gives the focus back only once the last dialog has closed", async () => {
    void inAct(() => queue.showMessage("A", "a"));
    void inAct(() => queue.showMessage("B", "b"));
    click(button("OK"));
    await settle();
    expect(refocus).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(button("OK"));
    click(button("OK"));
    await settle();
    expect(refocus).toHaveBeenCalledTimes(1);
  });

  it("ignores a second answer to a dialog already closed", async () => {
    const first = inAct(() => queue.showMessage("A", "a"));
    const question = queue.getSnapshot().head!;
    const second = inAct(() => queue.ask("B", "b", SAVE_QUESTION));
    inAct(() => queue.answer(question, "ok"));
    inAct(() => queue.answer(question, "again"));
    await expect(first).resolves.toBe("ok");
    expect(queue.getSnapshot().head?.title).toBe("B");
    click(button("Annuler"));
    await expect(second).resolves.toBe("cancel");
  });
});

describe("modal dialog", () => {
  it("has its structure, its accessible name and the wide class", () => {
    const close: ModalButton = { label: "Fermer", value: "close", kind: "primary" };
    void inAct(() => queue.ask("Préférences", "corps", [close], { wide: true }));
    const el = dialog()!;
    expect(el.className).toBe("modal wide");
    expect(el.getAttribute("role")).toBe("dialog");
    expect(el.getAttribute("aria-modal")).toBe("true");
    expect(document.getElementById(el.getAttribute("aria-labelledby")!)?.textContent).toBe(
      "Préférences",
    );
    expect(el.parentElement?.className).toBe("modal-backdrop");
    expect(el.querySelector(".modal-body")?.textContent).toBe("corps");
    expect(button("Fermer").className).toBe("primary");
  });

  it("shows outside text as text, never as markup", () => {
    const path = '« /tmp/<img src=x onerror="alert(1)">.txt »';
    void inAct(() => queue.showMessage("<i>titre</i>", path));
    expect(dialog()!.querySelector("img, i")).toBeNull();
    expect(title()).toBe("<i>titre</i>");
    expect(dialog()!.querySelector(".modal-body")?.textContent).toContain("<img src=x");
  });

  it.each([
    ["the last button's value", SAVE_QUESTION, undefined, "cancel"],
    ["the given cancel value", SAVE_QUESTION, "stop", "stop"],
    ["the last button even if primary", [SAVE_QUESTION[0]], undefined, "save"],
    ["\"cancel\" without buttons", [], undefined, "cancel"],
  ])("Escape and the backdrop answer %s", async (_name, buttons, cancel, expected) => {
    const byEscape = inAct(() => queue.ask("Q", "q", buttons, { cancel }));
    expect(press("Escape")).toBe(true);
    await expect(byEscape).resolves.toBe(expected);

    const byBackdrop = inAct(() => queue.ask("Q", "q", buttons, { cancel }));
    mouseDown(dialog()!);
    expect(dialog()).not.toBeNull();
    mouseDown(document.querySelector(".modal-backdrop")!);
    await expect(byBackdrop).resolves.toBe(expected);
  });

  it("puts the focus on the first field, else the primary button, else the cancelling button", () => {
    const form = (
      <p>
        <span>Nom</span> <textarea /> <input id="second" />
      </p>
    );
    void inAct(() => queue.ask("Champ", form, SAVE_QUESTION));
    expect(document.activeElement?.tagName).toBe("TEXTAREA");
    press("Escape");
    void inAct(() => queue.ask("Primaire", "x", [{ label: "A", value: "a" }, SAVE_QUESTION[0]]));
    expect(document.activeElement).toBe(button("Enregistrer"));
    press("Escape");
    // A destructive first button never takes the keyboard.
    void inAct(() => queue.ask("Recharger", "x", [
      { label: "Recharger", value: "reload", kind: "danger" },
      { label: "Annuler", value: "cancel" },
    ]));
    expect(document.activeElement).toBe(button("Annuler"));
  });

  it("answers Enter in a field with the primary button's value", async () => {
    const answer = inAct(() => queue.ask("Nom", <input />, [
      { label: "Annuler", value: "cancel" },
      { label: "Valider", value: "ok", kind: "primary" },
    ]));
    expect(document.activeElement?.tagName).toBe("INPUT");
    expect(press("Enter")).toBe(true);
    await expect(answer).resolves.toBe("ok");
  });

  it("leaves Enter to a text area, a focused button, or a dialog without primary button", () => {
    void inAct(() => queue.ask("Texte", <textarea />, SAVE_QUESTION));
    expect(press("Enter")).toBe(false);
    button("Annuler").focus();
    expect(press("Enter")).toBe(false);
    expect(title()).toBe("Texte");
    press("Escape");
    void inAct(() => queue.ask("Sans primaire", <input />, [{ label: "Oui", value: "yes" }]));
    expect(press("Enter")).toBe(false);
    expect(title()).toBe("Sans primaire");
  });

  it("answers Enter with \"ok\" in a message box whose surface has the focus", async () => {
    const answer = inAct(() => queue.showMessage("Message", "texte"));
    dialog()!.focus();
    expect(press("Enter")).toBe(true);
    await expect(answer).resolves.toBe("ok");
  });

  it("keeps Tab and Shift+Tab inside the dialog, in document order", () => {
    const links = (
      <p>
        <input id="f1" /> <a href="#x" id="l1">lien</a> <a id="nolink">texte</a>
      </p>
    );
    void inAct(() => queue.ask("Tab", links, SAVE_QUESTION));
    const id = () => document.activeElement?.id || document.activeElement?.textContent;
    expect(id()).toBe("f1");
    const order: (string | null | undefined)[] = [];
    for (let i = 0; i < 5; i++) {
      expect(press("Tab")).toBe(true);
      order.push(id());
    }
    expect(order).toEqual(["l1", "Enregistrer", "Ne pas enregistrer", "Annuler", "f1"]);
    press("Tab", { shiftKey: true });
    expect(id()).toBe("Annuler");

    dialog()!.focus();
    press("Tab");
    expect(id()).toBe("f1");
    dialog()!.focus();
    press("Tab", { shiftKey: true });
    expect(id()).toBe("Annuler");
  });

  it("leaves Tab to the browser when the dialog holds nothing to focus", () => {
    void inAct(() => queue.ask("Vide", "rien", []));
    expect(press("Tab")).toBe(false);
  });
});
