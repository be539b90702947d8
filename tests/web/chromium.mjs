// Debian's Chromium, headless, as every script of ours starts it: a fresh empty profile,
// none of the background traffic this machine's closed network refuses, and no sandbox
// when run as root (the sandbox refuses that). close() also removes the profile.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export async function launchChromium({ executablePath = process.env.CHROMIUM || '/usr/bin/chromium', args = [] } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'rectifier-chromium-'));
    const all = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, ...args];
    if (process.getuid && process.getuid() === 0)
        all.push('--no-sandbox');
    const removeProfile = () => rmSync(profile, { recursive: true, force: true });
    try {
        const browser = await puppeteer.launch({ executablePath, headless: true, args: all });
        return { browser, close: async () => { await browser.close(); removeProfile(); } };
    } catch (e) {
        removeProfile();
        throw e;
    }
}
