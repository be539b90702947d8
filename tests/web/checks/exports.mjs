// The checks of the exports (web/page/exports.mjs): each download against the native programs'
// files, and the chart copied to the clipboard.

import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { catalogue, check, DialogTimeout, fillIn, trace } from '../harness.mjs';
import {
    chooseLanguage, closeReadout, commandsOf, compareCsv, downloaded, pinAndChange, press, readoutOpened, svgLook,
    traceArguments
} from '../probes.mjs';

const ngspiceFound = spawnSync('ngspice', ['--version'], { stdio: 'ignore' }).status === 0;

export async function exportsChecks(program, { ref }) {
    // Dark, so that the SVG's colours are shown to be the page's and not a fixed light set.
    await check(program, 'every export downloads what the native programs write, dark', async (open, fail) => {
        const tab = await open({ dark: true });
        const folder = mkdtempSync(join(tmpdir(), 'rectifier-downloads-'));
        try {
            await (await tab.createCDPSession()).send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
            const commands = await commandsOf(tab);
            // The report, a PDF on the desktop, the page prints instead.
            const bySuffix = Object.fromEntries(commands.filter((c) => c.suffix && c.name !== 'Report').map((c) => [c.suffix, c]));
            if (JSON.stringify(Object.keys(bySuffix).sort()) !== JSON.stringify(['cir', 'csv', 'png', 'svg']))
                fail(`the exports are ${Object.keys(bySuffix).join(', ')}`);
            const save = async (suffix) => downloaded(tab, bySuffix[suffix].name, `${program}.${suffix}`, folder);

            await pinAndChange(tab, ref, 'F3');
            const csv = (await save('csv')).toString('utf8');
            compareCsv(csv, ref.compare.csv, fail, 'pinned, the CSV against the native TraceCsv');
            if (!csv.startsWith('t_ms,Iin_A,Uin_V,Uout_V,ref_Iin_A,ref_Uin_V,ref_Uout_V\n'))
                fail(`pinned, the CSV's header is ${JSON.stringify(csv.split('\n')[0])}`);

            const svgPinned = await svgLook(tab, (await save('svg')).toString('utf8'));
            if (svgPinned.error || svgPinned.root !== 'svg' || svgPinned.live !== 3 || svgPinned.reference !== 3)
                fail(`pinned, the SVG reads as ${JSON.stringify(svgPinned)}: expected an svg with 3 live and 3 reference paths`);
            if (svgPinned.ground !== svgPinned.face)
                fail(`the SVG's ground is ${svgPinned.ground}, the page's ${svgPinned.face}`);

            const netlist = (await save('cir')).toString('utf8');
            const state = await tab.evaluate(() => rectifier.state());
            const args = traceArguments(ref, state);
            if (netlist !== ref.compare.netlist)
                fail(`the netlist differs from the native one: ${JSON.stringify(netlist.slice(0, 200))}`);
            // The title line names the setting in the page's number signs, the tool's in points.
            const traced = execFileSync(trace, [...args, '--netlist'], { encoding: 'utf8' });
            const body = (text) => text.slice(text.indexOf('\n'));
            if (body(netlist) !== body(traced))
                fail(`below its title line the netlist differs from rectifier-trace ${args.join(' ')} --netlist`);
            if (ngspiceFound) {
                const file = join(folder, 'run.cir');
                writeFileSync(file, netlist);
                const run = spawnSync('ngspice', ['-b', file], { cwd: folder, encoding: 'utf8', maxBuffer: 1 << 28 });
                if (run.status !== 0)
                    fail(`ngspice -b on the netlist exits ${run.status}: ${(run.stderr || '').slice(-500)}`);
            }

            const png = await save('png');
            const size = await tab.$eval('#Chart1', (c) => [c.width, c.height]);
            const signature = png.subarray(0, 8).toString('hex') === '89504e470d0a1a0a';
            if (!signature || png.readUInt32BE(16) !== size[0] || png.readUInt32BE(20) !== size[1])
                fail(`the PNG is ${signature ? `${png.readUInt32BE(16)} x ${png.readUInt32BE(20)}` : 'not a PNG'}; the canvas ${size.join(' x ')}`);

            await press(tab, 'Shift+F3');
            const live = (await save('csv')).toString('utf8');
            const expected = execFileSync(trace, args, { encoding: 'utf8', maxBuffer: 1 << 28 });
            compareCsv(live, expected, fail, `unpinned, the CSV against rectifier-trace ${args.join(' ')}`);
            const svgLive = await svgLook(tab, (await save('svg')).toString('utf8'));
            if (svgLive.error || svgLive.live !== 3 || svgLive.reference !== 0)
                fail(`unpinned, the SVG reads as ${JSON.stringify(svgLive)}: expected 3 live paths and no reference`);
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
    });

    await check(program, 'Ctrl+Shift+C copies the chart, or says why the browser refused', async (open, fail) => {
        const tab = await open();
        const cdp = await tab.createCDPSession();
        await cdp.send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
        await press(tab, 'Ctrl+Shift+C');
        // The copy is written after the key; a read while it is being written fails, so it is read until it holds an image.
        const copied = await tab.waitForFunction(async () => {
            try {
                for (const item of await navigator.clipboard.read())
                    if (item.types.includes('image/png')) {
                        const image = await createImageBitmap(await item.getType('image/png'));
                        return [image.width, image.height];
                    }
            } catch (e) {
                window.clipboardTrouble = e.message;
            }
            return null;
        }, { timeout: DialogTimeout, polling: 100 }).then((h) => h.jsonValue(),
                                                          () => tab.evaluate(() => window.clipboardTrouble || null));
        const size = await tab.$eval('#Chart1', (c) => [c.width, c.height]);
        if (JSON.stringify(copied) !== JSON.stringify(size))
            fail(`with the clipboard granted the copy is ${JSON.stringify(copied)}; expected an image of ${size.join(' x ')}`);
        if (await tab.$eval('#Readout', (d) => d.open))
            fail(`a granted copy opened the dialog: ${await tab.$eval('#ReadoutText', (e) => e.textContent)}`);

        // Refused, it says so in the page's present language, in Russian and after a switch in each other.
        await cdp.send('Browser.setPermission', { permission: { name: 'clipboard-write' }, setting: 'denied' });
        for (const lang of Object.keys(catalogue)) {
            if (lang !== 'ru')
                await chooseLanguage(tab, lang);
            await press(tab, 'Ctrl+Shift+C');
            const shown = await readoutOpened(tab);
            const texts = catalogue[lang];
            const expected = [ref.program, fillIn(texts.CopyFailed, texts.ReasonClipboardDenied, texts.CommandSavePng)];
            if (JSON.stringify(shown) !== JSON.stringify(expected))
                fail(`in ${lang}, a refused copy says ${JSON.stringify(shown)}, expected ${JSON.stringify(expected)}`);
            if (shown)
                await closeReadout(tab);
        }
    });
}
