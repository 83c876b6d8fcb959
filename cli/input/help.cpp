// The text of --help; the README's "Command line" section shows the same examples. Its option
// lists come from the option table (usage_text.h).
#include <string>

#include "cli/input/usage_text.h"
#include "cli/run.h"
#include "core/accuracy.h"
#include "core/grades.h"
#include "model/constants.h"

namespace cli {
namespace {

// The help is cut into pieces wherever generated text goes in: this one ends with the line
// "Usage:" and its line break, so that UsageLines() starts on a line of its own. The text begins
// straight after the opening parenthesis, so the help has no blank line at its top. In these raw
// literals quotes and backslashes are typed as they are to appear; the one sequence that the text
// cannot contain is a closing parenthesis followed directly by a double quote, which ends the
// literal.
const char* kHelpBeforeUsage =
    R"(tovirel-cli: the two-magnet calculator of Tovirel for scripts: single points, sweeps with
stiffness and charts, batch runs, tolerance studies, the exact physics beside the fixed rules,
and stacks of magnets on one axis.

Usage:
)";

// Opens with a line break to set the heading off from the usage lines before it, and closes with
// one so that the first of InputLines() starts at the margin.
const char* kHelpBeforeInputs = R"(
Inputs, in metres and tesla; each defaults to the window's initial value:
)";

const char* kHelpAfterInputs =
    R"(Numbers are read like the window's fields, always with "." as the decimal separator, in metres
and tesla unless a unit follows. Lengths (and sweep FROM, TO) take m, cm, mm, um, in, as in
--D12 30mm or --s "0.5 mm"; remanences take T, mT, G, kG, as in --Br1 1300mT, or a grade
(below). The unit scales the decimal text before it is read: 30mm gives exactly the bits of
0.03, and 1in those of 0.0254.

Materials and temperatures: a grade, or the facts of a magnet that no grade describes, as in
--material1 Br=1.25T,Hcj=900kA/m,aBr=-0.11,aHcj=-0.6,rho=7.5g/cm3. Keys: Br (T, mT, G, kG; or
Brmin and Brmax, whose middle is taken), Hcj (kA/m, A/m, kOe), aBr and aHcj (%/K, reversible
coefficients from 20 C), Tmax (C or K, maximum working temperature), Tc (C or K, Curie
temperature, above 20 C and Tmax), Tmin (C or K, the coldest temperature the coefficients are
quoted for, at most 20 C), mur (recoil permeability, a plain number), rho (g/cm3, kg/m3); each
unit but %/K must be given. A material gives the remanence, so --Br1 and --material1 exclude
each other. A temperature takes C or K (80C, 80c, 353.15K; the unit must be given) and changes
the remanence linearly, as datasheets give it: Br = Br20 * (1 + aBr / 100 * (T - 20)),
evaluated in that order, so that 20C gives Br20's bits. The remanence taken is printed on
standard error ("--Br1 N42 at 80 C: remanence 1.2064 T"). A temperature at or above the
material's Curie temperature, or where its coefficients take Br or Hcj to 0 or below, is
refused; one below the coldest temperature of its coefficients or above its maximum working
temperature is warned about; losses that stay after cooling are not modelled.
)";

const char* kHelpAfterGrades = R"(
An option takes its value as the next argument or after "=": --s=-0.05.

Commands:
  point  The other distance, B12x, B12z, B12, Fi12 and F12 as the window shows them, and the
         verdict. --format json or csv gives every value in full (21 significant digits) with
         its name and unit. Text and JSON add each magnet's mass (m1, m2 in kg: density times
         pi (D^2 - d^2) / 4 h) where its grade or material gives a density. With --exact it
         adds the axial stiffness k_axial = -dF12/ds and the radial stiffness k_radial =
         -k_axial / 2 (N/m): for ideal magnets in a static field the three stiffnesses of a
         free body add up to 0 (Earnshaw's theorem), and the two across the axis are equal by
         symmetry; > 0 is stable. --offset E moves magnet 2's axis sideways by E (along x,
         E >= 0; the heights stay) and adds, from the exact field of magnet 1 over magnet 2's
         charged faces, the force on magnet 2, Fx along the offset (< 0 pulls it back toward
         the axis) and Fz along the axes (N), and the torque on it about its centre (about y,
         > 0 tipping its top toward +x; N m, N mm or lbf in); JSON: "offset" with e, Fx, Fz,
         torque. Good to 1e-9 relative or better (on the axis Fz meets the exact F12 to
         about 1e-16), at about 1 ms a point. For small E,
         Fx = -k_radial E. Magnets that overlap in height must stay nested (E + D22/2 <=
         D11/2, or E + D12/2 <= D21/2); others are refused.
  pull   The pull (N, > 0 toward the plate) of magnet 1 alone (--D11, --D12, --h1, --Br1 or
         a material, --T1) on an ideal steel plate --gap G from its face: an infinite
         half-space, infinitely permeable and never saturated, whose field outside is that of
         the magnet and its mirror image, magnetised the same way, so the pull is the exact
         force between them at twice the gap. A real plate saturates near the pole and has a
         finite thickness, so it pulls less, most at contact: vendors' catalogue pulls,
         measured at contact on a thick ground plate of mild steel, lie some 20 to 40 % below
         (see the README). Text or --format json ("pull": value in N, "gap"). --real adds
         the real magnet's pull, its recoil permeability mu_r on the magnet and on its image
         (whose magnetisation, the induced part included, mirrors the magnet's): minus the real
         force of the image pair (see --real; equal magnets, the case checked best), the plate
         staying ideal; with mu_r 1 the ideal pull's bits. Finite elements of a 20 x 10 mm
         disc (mu_r 1.05) over a steel block agree to 0.005 points of the change (-3.33 % at
         1 mm). Text: a "real pull" line with mu_r; JSON: "real" (N) and "mur" under "pull".
  sweep  VAR (s, dZ, x, z, T1, T2, T, gap or offset) at N evenly spaced values from FROM to
         TO. gap: the pull on an ideal plate, magnet 1's inputs alone; CSV gap, pull, error;
         --plot draws the pull; --real adds a "real pull" column and line. offset: the forces on magnet 2 offset sideways (as point
         --offset); CSV offset, Fx, Fz, torque, error; --plot draws Fx and Fz, with the
         torque below. For the others, CSV: VAR,
         the other distance, B12x, B12z, B12, Fi12, F12, the stiffness "grid k" = -dF12/dVAR
         between grid neighbours (s and dZ only) and an error column for points that fail.
         --plot draws F12 (s, dZ) or the field (x, z) against VAR, shading where the magnets
         lie along x or z. T1, T2 and T sweep the temperature of magnet 1, magnet 2 or both
         (FROM and TO in C or K): CSV: VAR in C, the remanences Br1 and Br2 used, B12x, B12z,
         B12, Fi12, F12 and the error column; --plot draws F12 against the temperature,
         titled with the gap, marking each warmed magnet's maximum working temperature.
  solve  Every value of VAR (s or dZ) from A to B at which F12 equals TARGET (N; --F12 0 for
         the equilibria; --F12, --peak and --float exclude each other): a sign change of
         F12 - TARGET between neighbours of a grid of N steps (1000, at most 100000) is
         narrowed by bisection until its ends are neighbouring extended reals, and the end
         nearer the target is written. CSV: VAR, the other
         distance, F12 and k = -dF12/dVAR there, one row per root, increasing; a header alone
         (and a note on standard error) when there is none. Two roots within one step may
         cancel: a finer --steps finds them. --peak writes the strongest attraction and the
         strongest repulsion in the range instead, refined by golden-section search. Grid
         points that fail (overlapping magnets) are skipped. With --exact the roots and peaks
         are those of the exact force itself, bisected the same way (it is smooth to a few
         units in its last place, so the bisection's last steps still follow its sign; where
         the target is within that noise the root lies anywhere in a band about noise / k
         wide); CSV: VAR, the other distance, exact F12, exact k, and the fixed rules' F12
         there with its relative difference.
         --float: where magnet 2 floats, F12 carrying its weight and a load (--load 50g or
         0.2kg a mass that floats with it, 2N or 0.1kN a force that does not; g = 9.80665
         m/s^2, the standard gravity of the 3rd CGPM, 1901). It needs magnet 2's density: a
         grade for --Br2 or a material. CSV: VAR, the other distance, F12, k, the floating
         mass m [kg] and the frequency f [Hz] = sqrt(k / m) / (2 pi) of small vertical
         oscillations, only where k > 0 (stable; a note names each unstable balance). With
         no balance the note gives the largest F12 in the range: attracting magnets (F12 <
         0 above magnet 1) never float, and --orient1 down (like poles facing) makes them
         repel; a weight beyond the largest number (--load 1e4932kg) is refused (status 1).
         Sideways every such balance of two magnets is unstable (Earnshaw's theorem): a guide
         must hold magnet 2 on the axis.
  map    The field on a grid of the meridian plane: NX radii from XFROM to XTO, neither
         negative, by NZ heights from ZFROM to ZTO, 2 to 100000 a side and at most 4000000
         points. CSV: x, z, B12x, B12z, B12, Fi12 and an error column, one row per point, x
         varying fastest; the force is computed once. --plot draws |B12| in colour with field
         lines, both magnets in section with their poles, and hatches where the fixed rules
         are off by more than 1 % (beside the magnets' side faces); with --exact it draws
         the exact field of the ideal magnets, without the hatching, and its title says which
         field it shows. --real adds the exact columns and the real magnets' field at each
         point (real B12x, real B12z, real B12, real Fi12, as point --real: about 0.2 ms a
         point), and --plot draws the real field.
         Sweeps, maps and batches write each row as soon as it and the rows before it are
         done (a row with a stiffness waits for the next point), and hold only a few thousand
         rows at a time whatever their length.
  batch  One configuration per row of FILE.csv (- reads standard input), in columns named
         like the inputs: D11, D12, h1, Br1, orient1, D21, D22, h2, Br2, s or dZ, x, z. A
         missing column takes the initial value; an empty cell is its row's error. Other
         columns (an id, a note) are carried through after the line column, in their order;
         one whose name is one edit from an input's or a material column's (Br, T3) is
         warned about as a likely typo. One CSV row of results per row, with the row's
         message in an error column; the batch never stops early. Columns material1,
         material2, T1 and T2 give the rows' materials and temperatures, material and T both
         magnets' (not beside material1, material2 or T1, T2, as with the options), read like
         the options (quote a material's commas); an empty cell there gives none, and an
         empty Br1 or Br2 cell beside its magnet's material is none: the material gives it.
  tolerance  A Monte Carlo study of parts within their tolerances: --samples N (10000) sets
         of inputs, each input drawn within its interval, uniform (the default) or normal with
         the limits at 3 sigma (--distribution). Every length (D11, D12, h1, D21, D22, h2 and
         the separation s or dZ) varies by +-0.1 mm unless --tol sets another common value
         or an option of its own does (--tol-D12 0.05mm; any length unit; 0 keeps it fixed);
         a gap of s stops at 0 (touching) and a hole at 0, and a solid magnet's hole stays
         solid. A remanence named by a grade (or a magnet's material) varies over its
         datasheet range Brmin..Brmax, and --tol-Br1 or --tol-Br2 gives +- (T, mT, G, kG)
         instead, or for a bare number. --T-range T1..T2 (or one temperature: 80C; units C or
         K), in place of --T, --T1 and --T2, takes both magnets to a temperature drawn in the
         range, their remanences following their materials' coefficients aBr; a range reaching
         a temperature a material cannot take is refused, one reaching below -40 C or above
         the working temperature warned about (see the temperature range below). The force is
         calculated with the real magnets (--real, see there; the default when both magnets
         have a grade or material, and the report says so with their mu_r), with the exact
         physics of the ideal magnets (--exact; the default for a bare remanence number) or
         with --fixed-rules; --x or --z adds the field B12x, B12z, B12 there. For each result:
         the nominal value, mean, std, the percentiles p0.135, p5, p50, p95 and p99.865, min,
         max, the worst-case corners (each input at the end of its tolerance that lowers, or
         raises, the result) and the first-order sensitivities (the change of the result over
         each input's whole tolerance, with every other input at nominal, and its share of
         the variance), the largest first. --format json gives every value in full, with the
         keys mean, std, p0.135, p5, p50, p95, p99.865, min, max and sensitivities for each
         result. Samples that cannot be calculated (overlapping magnets) are counted with
         their reasons, each reason kept once with its count. Input i of sample k is drawn
         from (--seed, k, i) alone, so the same seed gives the same bits on any number of
         threads. The report (text, and "magnets" in JSON) gives each magnet's temperature
         and its nominal remanence there. Fewer than 7408 calculated samples (10 / 0.00135)
         leave fewer than 10 beyond p0.135 and p99.865: a warning says so. A statistic
         beyond the largest number (--tol-Br1 1e3090) is refused, naming the tolerance
         (status 1). --limit 50N: the weakest F12 accepted, by its size in the nominal
         force's direction; an attracting pair (F12 < 0) is weak above the limit (its upper
         percentiles), a repelling one below. The report gives the samples beyond it and
         pass (at most 0.135 %) or fail; JSON: limit, weak_side, attract,
         samples_beyond_limit, share_beyond_limit and pass under F12. --demag adds the
         demagnetisation check of both magnets (as point --demag: the exact field) to every
         sample, each magnet against its material's Hcj at the sample's temperature (a magnet
         without Hcj is refused): the samples with any volume of either magnet past Hcj and
         their share, each magnet's Hcj, the samples where it loses volume and the largest
         share lost, its margin Hcj - H (kA/m; A/m in JSON) over the samples with a result's
         statistics, corners and sensitivities, and the worst sample (the largest share past
         Hcj, else the smallest margin) with its inputs; JSON: "demagnetisation". It costs
         about 0.4 ms a sample. --plot draws the histogram of F12 with the percentiles, the
         nominal value and the limit marked and their values in the legend; its title gives
         the gap, each magnet's temperature and remanence there, the tolerances and the
         limit's verdict.
  stack  Coaxial ring magnets at any heights on one axis, from FILE.json (- reads standard
         input): {"magnets": [{"D_in": "0", "D_out": "20mm", "h": "10mm", "Br": "N42", "z":
         "0mm", "orient": "up", "T": "20C"}, ...]}, one object per magnet: D_in (0 unless
         given), D_out, h, z (the height of its bottom face, in a frame of the file's own
         choosing), Br (a number, a unit or a grade) or material (a grade, KEY=VALUE facts as
         for --material1, or an object of them), orient (up unless given), T (20 C unless
         given; needs a grade or material), free and load (below), name. Values are texts
         read like the options' (units, grades), or JSON numbers read like their text (in m
         and T; a temperature in C). Each magnet is checked as the window checks one;
         magnets that share volume are refused with the pair named, and a file that cannot
         be read with its line and key. For each magnet: the axial force Fz on it from all
         the others (N, positive upward) and its axial stiffness k = -dFz/dz with the others
         held, the sums of the exact forces and stiffnesses of its pairs (the closed form of
         --exact, any distance); JSON: "magnets", a list of objects (magnet, name, line, z,
         free, Br, T, Fz, k, m, carries). --x and --z add the stack's exact field at that
         point of the file's frame (Bx, Bz, B, Fi).
         A magnet with "free": true floats (it needs a grade or a material with rho for its
         mass; "load": "5g" or "0.2N" as for solve --load): the heights where every free
         magnet's force carries its weight and load, all at once, their bottom faces within
         --from A --to B (needed), never passing another magnet they share a rod with (the
         file's order). Each free magnet first balances alone with the others held (the
         stable sign change nearest its file height on a grid of 400 steps, bisected), then
         Newton's method with the exact stiffness matrix moves them together until no height
         moves. The text and "balance" in JSON give the eigenvalues of the free magnets'
         stiffness matrix K(i, j) = -dFz_i/dz_j: all positive, the column is stable along the
         axis, with the frequencies of its modes (sqrt of the eigenvalues of M^-1/2 K M^-1/2,
         over 2 pi); sideways every such balance is unstable (Earnshaw), so a rod or tube must
         guide them. Where a free magnet's force cannot reach its weight in its range (with
         the others where they are), it is refused with the range of the force (status 2).
         --demag checks each magnet as point --demag checks one of a pair, against the exact
         field of every magnet of the stack (its own included): worst H and where, Hcj at its
         temperature, the margin, the share past Hcj and Pc; JSON: "demagnetisation" in each
         magnet's object. --sweep x|z FROM TO N writes instead the stack's exact field at N
         (2 to 100000) evenly spaced values of x (a radius, FROM >= 0) or z from FROM to TO
         (FROM below TO), the other coordinate from --z or --x (0 unless given), free magnets
         at their balance (their heights on standard error): CSV x or z, exact B12x, exact
         B12z, exact B12, exact Fi12 (the columns of sweep --exact; a stack of two magnets
         gives the pair's bits) and error; --plot draws Bx, Bz and B, shading each magnet's
         height along z, and along x the radii of the magnets the line passes through.
         The magnets are ideal (uniform magnetisation, recoil permeability
         1, on one axis): real rings (mur 1.05) differ by a few percent near contact.
  --threads N  The worker threads of sweep, map, solve, batch, tolerance and stack --sweep: 1 to
         1024; one per core unless given. The results are the same bits whatever the number.
  --lang en|ru  The language of the check messages and verdicts: en (English, the default;
         limits in the --units chosen) or ru (the window's Russian texts, numbers in SI). The
         environment variable TOVIREL_LANG sets it too; --lang comes first. Only the texts
         that the window has, the input checks' messages and the verdicts, have a Russian
         form: notes, warnings and every other message are in English in either language.
  --units  The units of the output, in every format and chart: si (m, T, N, N/m; the default),
         mm (mm, mT, N, N/mm) or in (inches, gauss, pounds-force lbf, lbf/in; 1 in = 0.0254 m
         and 1 lbf = 4.4482216152605 N exactly). Full values in mm, mT and G are converted by
         moving their decimal point; in inches and pounds-force they are divided by the
         factor, rounded once, so that they read back to within a bit or two.
  --plot   The chart's file, written whole or not at all: a temporary file beside it replaces
         it once every byte is on the disk, and is removed if SIGINT, SIGTERM or SIGHUP ends
         the program first. An existing file keeps its permission bits; a symbolic link is
         written through to its target; a named pipe, a device or anything else that is not a
         regular file is refused before the run, as is a file that cannot be written.
  --size   The size of the --plot picture in pixels, WIDTHxHEIGHT: 480 to 4000 wide and 360
         to 4000 high (an SVG in the same proportions). Lettering and lines grow with the
         picture and the axes keep their ticks apart; without it a chart is 900 pixels wide
         and a map takes the plane's proportions.
  --exact  Adds the exact values of the ideal magnets (complete elliptic integrals, the force
         in closed form, true pi), Fi12 included, and the fixed rules' differences from them:
         relative, or absolute where the exact value is 0 (and for Fi12, in degrees). Sweeps
         over s or dZ add "exact k", the exact force's derivative at each point. Exact values
         are infinite on a magnet's rim; JSON writes them as the strings "inf", "-inf" (and
         "nan" for inputs beyond the exact method's range).
  --real   The real magnets' force beside the exact ideal one (point, sweep, solve, tolerance,
         batch; pull: the real magnet's pull on the ideal plate; point: their field too; map:
         the field alone):
         each magnet's magnetisation yields to the field by its recoil permeability mu_r (B =
         mu0 mu_r H + Br on the straight, reversible part of its demagnetisation curve), mu_r
         from its grade (typical datasheet values: Nd-Fe-B and SmCo5 1.05, Sm2Co17 1.03, ferrite
         1.1) or from mur= in its material; a bare remanence number, or a material without
         mur, is an ideal magnet (mu_r 1; a note says so). To first order in chi = mu_r - 1
         the change is a surface charge chi H.n on every face and side wall of each magnet (H
         the ideal pair's field inside it), whose force with the other magnet's field corrects
         the exact force F0 by dF. The second and higher orders (each magnet's charge in the
         field of its own induced charge, the force between the two magnets' induced charges)
         come from the surface charges solved self-consistently on panels, (1 + chi/2) sigma -
         chi H.n = M0.n on every surface, as what that solution adds beyond its own first
         order. Against a converged finite-element computation (cylinders, rings and unequal
         magnets, 0.5 to 20 mm apart, attracting and repelling, mu_r 1.03 to 1.1) it is within
         0.04 % of the force; mu_r outside 1 .. 1.1 is warned about. Where dF exceeds half of F0
         (near a change of the force's sign) there is no real force. With mu_r 1 on both
         magnets it is the exact force to the bit. Not modelled: irreversible losses and the
         knee of the demagnetisation curve (see --demag), saturation of nearby steel, and
         mu_r's change with temperature (taken at its datasheet value). Text: a "real F12"
         line with its share from the exact force; JSON: "real", "real_relative_to_exact",
         "mur1" and "mur2" under F12; CSV: real F12, mur1 and mur2 columns. About 1 to 2 ms a
         point. solve --real seeks the real force's roots, peaks and balances (--float), its
         stiffness by central differences: columns real F12, real k, then exact F12 and F12
         (--float: real F12, real k). sweep --real adds the exact columns and a real F12 column
         (and a "F12 real" line to a chart of the force). batch --real adds the exact
         columns and real F12, mur1 and mur2, each row with its own materials' mu_r; a row
         whose real force cannot be had leaves its cell empty and says why in its error
         column. point --real also gives the real
         magnets' field at the point: the field of the same first-order charges added to the
         exact field (inside a magnet H = H0 + H_induced and B = mu0 mu_r H + Br; on a rim the
         radial field is infinite), within about 1.2 chi^2 of |B| of finite elements (0.3 % for
         Nd-Fe-B at worst, 1.2 % for ferrite, between repelling magnets); text: "real B12x" .. "real Fi12" lines; JSON: "real" under B12x, B12z, B12 and
         Fi12 (and "real_relative_to_exact" under B12); CSV: real B12x, real B12z, real B12 and
         real Fi12 columns. About 0.2 ms. Sweeps keep the exact field; map --real gives the
         real field at every point.
  --demag  Will a magnet be demagnetised? For each magnet, from the exact field of the two
         ideal magnets (recoil permeability 1): the largest field opposing its magnetisation
         inside it, H = (Br - B . m) / mu0, and where it is; its Hcj at its temperature (from
         its grade or material: unknown for a bare remanence number); the margin Hcj - H in
         kA/m and percent; the share of its volume where H exceeds Hcj, which is lost for good;
         and the permeance coefficient of the magnet alone, B / (Br - B) at its centre. A
         warning on standard error names each magnet with volume past Hcj. JSON adds a
         "demagnetisation" member (H in A/m, places in the output units); CSV and sweeps (of
         s, dZ, T1, T2 and T) add each magnet's worst H, margin (A/m) and share past Hcj, and
         a sweep's chart a panel of the margins down to 0 (magnet 2's dashed) and, where any
         volume is past Hcj, one of that share. It costs 0.1 to 0.5 ms a point. With
         tolerance, in every sample (see there), of the ideal magnets. With --real (point,
         sweep) the real magnets' field: H = (B - Br) / (mu0 mu_r) along the magnetisation,
         from inside on a face, the induced part taken no nearer to a rim than 1e-3 of the
         magnet's size (see --real); Pc = -B / (mu0 H) of the real magnet alone; about 0.25 s.
  --quiet  No progress bar: without it a sweep, map or batch whose output goes to a file or
         a pipe shows on a terminal's standard error the points done, their rate and the time
         left.

)";

// The help's part after the accuracy paragraph, which is made from the accuracy estimates'
// constants.
const char* kHelpAfterAccuracy = R"(

Each result is kept or lost on its own: a floating-point fault loses the result it happens in
(B12 and Fi12 with either component), never the others, where the window stops at the first
fault. A lost result is an empty CSV cell with the error column naming it, as in "B12: Floating
point overflow", "value": null with an "error" in JSON, "lost" and the fault in the text; point
writes what it kept and names each lost result on standard error (status 1). A field of 0
(unmagnetised magnets, or magnets so far apart that the field rounds to exactly 0) is a result:
B12 = 0 and an angle without direction, written as none (no field) in the text, null in JSON, an
empty CSV cell; the exact angle of a zero field likewise, with no difference from the fixed
rules' angle stated beside it (none in the text, null in JSON, an empty CSV cell).

Exit status: 0 done (failing sweep points and batch rows are reported in their error column);
1 a floating-point fault (a result beyond the largest number included), or a file that could
not be written; 2 a command line or input that cannot be used (a directory or unreadable file,
a negative --tol, a temperature outside the material's range included), or a failed check. When every point of a sweep or row of a batch
fails, the status is that of its failures (1 if a fault is among them, else 2), after the CSV
and a one-line summary. Every message on standard error begins with "tovirel-cli:"; the
messages are in English, but for --lang ru (see there).

Limits: sweep N and solve --steps from 1 to 100000; tolerance --samples from 1 to 10000000,
--seed from 0 to 18446744073709551615; map NX and NZ from 2 to 100000 and NX x NZ
at most 4000000; any number of batch rows; numbers within the 80-bit extended range (about
1.19e4932; smaller ones become subnormal or 0) with an exponent of at most 4999 after leading
zeros; a NUL byte is refused in any input; texts quoted back in messages are cut to 40
characters.

Examples:
  tovirel-cli point
  tovirel-cli point --x 0.012 --z 0.005 --format json
  tovirel-cli point --D12 30mm --h1 10mm --Br1 N42 --D22 30mm --h2 10mm --Br2 N42 --s 1mm \
      --units mm
  tovirel-cli point --orient1 down --D11 0 --D12 0.04 --h1 0.04 --Br1 1.3 \
      --D21 0 --D22 0.04 --h2 0.04 --Br2 1.3 --dZ 0.05 --exact
  tovirel-cli sweep s 0 0.02 101 --plot force.svg > force.csv
  tovirel-cli sweep z -0.05 0.05 201 --x 0.005 --plot field.png > field.csv
  tovirel-cli point --Br1 N42 --Br2 N42 --T 80C
  tovirel-cli sweep T1 20C 150C 131 --Br1 N42 --material2 Br=1.25T,aBr=-0.11 --plot t.svg
  tovirel-cli solve s --F12 -50 --from 0 --to 20mm
  tovirel-cli solve s --float --load 5g --from 0 --to 100mm --orient1 down --D11 0 \
      --D12 20mm --h1 10mm --Br1 N42 --D21 0 --D22 10mm --h2 5mm --Br2 N42 --units mm
  tovirel-cli solve dZ --F12 0 --from -30mm --to 30mm --D11 20mm --D12 40mm --h1 10mm \
      --D21 0 --D22 10mm --h2 10mm
  tovirel-cli map 0 30mm 121 -35mm 35mm 281 --s 5mm --units mm --plot map.png > map.csv
  tovirel-cli pull --D11 0 --D12 20mm --h1 10mm --Br1 N42 --gap 0
  tovirel-cli sweep gap 0 10mm 41 --D11 0 --D12 20mm --h1 10mm --Br1 N42 --plot pull.png
  tovirel-cli point --D11 20mm --D12 40mm --h1 10mm --D21 8mm --D22 18mm --h2 10mm --dZ 0 \
      --Br1 N42 --Br2 N42 --exact --offset 0.5mm
  printf 'D22,s\n0.03,0.001\n0.04,0.002\n' | tovirel-cli batch - --exact
  printf 'Br1,material2,s\nN42,N42,1mm\n1.3,"Br=1.2T,mur=1.1",2mm\n' | \
      tovirel-cli batch - --real
  tovirel-cli tolerance --D12 30mm --h1 10mm --Br1 N42 --D22 30mm --h2 10mm --Br2 N42 \
      --s 1mm --T-range 80C --samples 100000 --seed 1 --plot hist.png
  tovirel-cli stack rod.json --from 0 --to 200mm --units mm
  tovirel-cli stack rod.json --from 0 --to 200mm --sweep z -10mm 120mm 261 --units mm \
      --plot rod.png > rod.csv
)";

// `text` broken into lines of at most `width` characters at its spaces.
std::string Wrapped(const std::string& text, std::size_t width) {
  // Words are gathered greedily: `line` is the line being filled, without a line break, and
  // `lines` the finished ones, each ending in one. Only spaces separate words. A line break inside
  // the text would count as an ordinary character of its word, so the text passed in has to be a
  // single paragraph. Widths are in bytes, which equals characters for plain ASCII text such as
  // the paragraph wrapped here.
  std::string lines, line;
  std::size_t from = 0;
  // The test is "less than", not "not equal", because after the last word `from` is one past the
  // end of the text.
  while (from < text.size()) {
    std::size_t to = text.find(' ', from);
    // The last word has no space after it. Left at npos, `to` + 1 would wrap round to 0 and the
    // loop would start again from the first word without end.
    to = to == std::string::npos ? text.size() : to;
    // The space at `to` is left out of the word. Two spaces in a row give an empty word between
    // them, which is joined like any other and so keeps the second space within a line.
    const std::string word = text.substr(from, to - from);
    // The 1 is the space that would join the word to the line. At width 95 a line of 90 characters
    // still takes a word of 4, which makes exactly 95, but a word of 5 starts a new line. The test
    // for an empty line keeps a word longer than the width from producing an empty line before it:
    // such a word stands alone, unbroken, and overruns the width.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      // The space at which the line is broken is dropped, so it appears neither at the end of this
      // line nor at the start of the next.
      lines += line + "\n";
      line.clear();
    }
    // A joining space is put in only between words, never at the start of a line.
    line += (line.empty() ? "" : " ") + word;
    // Steps over the space just found; without the + 1 the next search would find the same space
    // again and the loop would not advance.
    from = to + 1;
  }
  // The loop moves a line to `lines` only when the next word does not fit, so the last one is
  // still waiting here. The result always ends with a line break; an empty text gives just that
  // line break.
  return lines + line + "\n";
}

// When the fixed rules are warned about, in the numbers that the estimates use.
std::string AccuracyHelp() {
  // Taken from the model's constants, so a change of the node count shows in both places where the
  // paragraph uses it, the sum itself and the node spacing 2 pi R / nodes, with no edit here.
  const std::string nodes = std::to_string(model::constants::kNodes);
  // Used for the number of slices and again for the slice height h2 / slices, so the two cannot
  // disagree.
  const std::string slices = std::to_string(model::constants::kForceSlices);
  // The cast drops the fraction, so 0.5 is added first to round to the nearest whole percent;
  // otherwise a product such as 0.9999, from a limit that binary cannot hold exactly, would read
  // "0 %". A limit of 0.01 gives 1.5 and then "1 %". Only whole percents can be shown: 0.024 would
  // give 2.9 and read "2 %", so a finer limit needs another way of writing it.
  const std::string percent =
      std::to_string(static_cast<int>(core::kAccuracyLimit * 100 + 0.5L)) + " %";
  // Wrapped at run time because the inserted numbers change the length of the lines. Each piece of
  // text carries its own space where it meets the next one or a number; a missing space would join
  // two words, since nothing is added between the pieces. The count of slices near a rim is cut to
  // a whole number, not rounded as the percentage is. The 28 % of the calibration corpus and the 3
  // us are plain text that no constant keeps up to date. The "%" is joined to its number by an
  // ordinary space, so a line may break between them.
  return Wrapped(
      "The fixed rules sum " + nodes + " nodes around the axis and " + slices +
          " slices over magnet 2's height. Near a current sheet and far away they can be off, "
          "so without --exact a warning on standard error says where they are off by more "
          "than " +
          percent +
          ". The force is judged against the exact force (computed for the purpose, "
          "about 3 us), so it is warned exactly where it is off (relative to the exact force, or "
          "to a tenth of the force scale where the sheets' forces cancel), with the measured "
          "error and the reason: a sheet of magnet 2 within a node spacing of one of magnet 1, or "
          "within " +
          std::to_string(static_cast<int>(core::kSheetsNearRimSlices)) + " slice heights (h2 / " +
          slices + ") of one of its rims; or the magnets so far apart that the nodes' leak " +
          "shows. The field is estimated: the field point so near a magnet's sheet (in node " +
          "spacings 2 pi R / " + nodes + ") that the nodes' error there passes " + percent +
          " of the field, or so far away that the nodes' leak does (on the README's calibration "
          "corpus 28 % of these warnings are for fields within " +
          percent + "). With --exact the measured differences are printed there instead.",
      95);
}

}  // namespace

// The pointer refers to a string owned by this function: it stays valid for later calls, until the
// program's static objects are destroyed, and the caller must not free it. Every call returns the
// same pointer, since the text is built once and is const.
const char* HelpText() {
  // Static, because the pointer returned would dangle if the string were a local one. It is built
  // on the first call, which the language guards against several threads, and not at program
  // start, so the option and grade tables are asked only when help is wanted. The first piece is
  // made a std::string because two plain character pointers cannot be added. The order matters to
  // the reader: the pieces refer to each other with words such as "below". The lone line break
  // after kHelpAfterInputs makes the blank line before the grades.
  static const std::string text = std::string(kHelpBeforeUsage) + UsageLines() + kHelpBeforeInputs +
                                  InputLines() + kHelpAfterInputs + "\n" + core::GradeHelp() +
                                  kHelpAfterGrades + AccuracyHelp() + kHelpAfterAccuracy;
  return text.c_str();
}

}  // namespace cli
