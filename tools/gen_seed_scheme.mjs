// Prints the Material 3 tonal-spot colour scheme of the brand seed, light and dark, as the C++
// table of gallery/src/theme/seed_scheme.cpp. Run on a developer machine:
//   npm install --prefix /tmp/seed @material/material-color-utilities@0.4.0
//   node tools/gen_seed_scheme.mjs /tmp/seed/node_modules/@material/material-color-utilities
import {register} from 'node:module';

// The package's own relative imports name no file extension, which Node's ES loader refuses.
register('data:text/javascript,' + encodeURIComponent(`export async function resolve(s, c, next) {
  try { return await next(s, c); } catch (e) { if (s.startsWith('.')) return next(s + '.js', c); throw e; }
}`));

const library = process.argv[2] ?? '@material/material-color-utilities';
const {Hct, SchemeTonalSpot, MaterialDynamicColors, hexFromArgb} =
    await import(library.startsWith('/') ? `${library}/index.js` : library);

const seed = 0xff0f7c66;
const roles = [
  'primary', 'onPrimary', 'primaryContainer', 'onPrimaryContainer', 'secondary', 'onSecondary',
  'secondaryContainer', 'onSecondaryContainer', 'tertiary', 'onTertiary', 'tertiaryContainer',
  'onTertiaryContainer', 'error', 'onError', 'errorContainer', 'onErrorContainer', 'surface',
  'onSurface', 'surfaceVariant', 'onSurfaceVariant', 'surfaceContainerLowest',
  'surfaceContainerLow', 'surfaceContainer', 'surfaceContainerHigh', 'surfaceContainerHighest',
  'surfaceDim', 'surfaceBright', 'inverseSurface', 'inverseOnSurface', 'inversePrimary',
  'outline', 'outlineVariant', 'shadow', 'scrim', 'surfaceTint',
];

for (const dark of [false, true]) {
  const scheme = new SchemeTonalSpot(Hct.fromInt(seed), dark, 0);
  const values = roles.map((role) => hexFromArgb(MaterialDynamicColors[role].getArgb(scheme)));
  console.log(`// ${dark ? 'dark' : 'light'}`);
  for (let i = 0; i < roles.length; i += 5)
    console.log('    ' + values.slice(i, i + 5).map((v) => `u"${v.toUpperCase()}"`).join(', ') + ',');
}
