// The chart, the run and the circuit out of the page: downloads named after the program, as
// the desktop suggests the file's name, and the chart copied to the clipboard.
import { element, showMessage } from './dom.mjs';
import { stylePalette } from './scene.mjs';
import { commandNamed } from './menu.mjs';
import { fill } from './language.mjs';

// present() is the layout in the page's present language, for the messages.
export function exporter(page, present, program, canvas) {
    const chartBlob = () => new Promise((done) => canvas.toBlob(done, 'image/png'));
    // The SVG writer's palette, which the program resolves into the inks as for the canvas.
    const palette = stylePalette;
    // By the file's suffix, as the layout's commands give it.
    const contents = {
        png: chartBlob,
        svg: () => page.svg(...palette()),
        csv: () => page.csv(),
        cir: () => page.netlist(),
    };
    // Named here so that a layout without it stops the page at start-up.
    commandNamed(present(), 'SavePng');

    // A file of that name downloaded, or why not where there is nothing to write.
    function download(file, content, type) {
        if (!content) {
            const { programName, texts } = present();
            showMessage(programName, fill(texts.SaveFailed, file, texts.ReasonImageMemory));
            return;
        }
        const url = URL.createObjectURL(new Blob([content], { type }));
        element('a', { href: url, download: file }).click();
        // The browser reads the blob after this task; a minute is ample for that.
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    }

    async function save(command) {
        download(`${program}.${command.suffix}`, await contents[command.suffix](), command.type);
    }

    // Why the browser kept the clipboard from the page, or nothing where it did not.
    async function clipboard(use) {
        const { texts } = present();
        if (!window.isSecureContext || !navigator.clipboard || !window.ClipboardItem)
            return texts.ReasonClipboardContext;
        try {
            await use(navigator.clipboard);
            return null;
        } catch (e) {
            return e.name === 'NotAllowedError' ? texts.ReasonClipboardDenied : fill(texts.ReasonBrowser, e.message);
        }
    }

    // Where the browser keeps the clipboard from the page, the user learns why and what to do.
    async function copy() {
        const reason = await clipboard((c) => c.write([new ClipboardItem({ 'image/png': chartBlob() })]));
        const layout = present();
        if (reason)
            showMessage(layout.programName, fill(layout.texts.CopyFailed, reason, commandNamed(layout, 'SavePng').text));
    }

    // Where the link cannot go to the clipboard, the message gives it to copy by hand.
    async function copyLink() {
        const link = page.link();
        const reason = await clipboard((c) => c.writeText(link));
        const layout = present();
        if (reason)
            showMessage(layout.programName, fill(layout.texts.LinkCopyFailed, reason, link));
    }

    // A link from the clipboard opened as the address's would be: true where it was.
    async function pasteLink() {
        let text = '';
        const reason = await clipboard(async (c) => { text = (await c.readText()).trim(); });
        const layout = present();
        const refusal = reason ? fill(layout.texts.LinkPasteFailed, reason)
            : text ? page.openLink(text) : fill(layout.texts.LinkRefused, layout.texts.LinkNone);
        if (refusal)
            showMessage(layout.programName, refusal);
        return !refusal;
    }

    // Whether save writes files of that suffix.
    const saves = (suffix) => Object.hasOwn(contents, suffix);

    return { save, saves, download, palette, copy, copyLink, pasteLink };
}
