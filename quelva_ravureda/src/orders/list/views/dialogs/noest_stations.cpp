/*
 * Keeps the carrier's stop-desk offices as a table built into the program, and answers from it
 * which offices a wilaya has and under which code an office is sent. noestStations() owns the
 * table, noestStationsOfWilaya() filters it by the number read out of each key, and
 * NoestStation::code() turns a key into the form the request takes. The table is built once and
 * not changed afterwards, so the functions share no other state and can be called in any order.
 * NoestSendSession::stations() reads the filtered list for the wilaya of its request.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_stations.h"

namespace ravureda {

// Tests the first character alone and drops at most one zero: "05B" gives "5B", "10A" keeps its
// inner zero, and "19RE" comes back whole. The result is a QString with its own copy of the text,
// so it may outlive the station it was made from.
QString NoestStation::code() const {
  return key.startsWith(u'0') ? key.mid(1).toString() : key.toString();
}

// Gives a reference to the one shared table, not a copy; it stays valid until static objects are
// destroyed at program exit.
const QList<NoestStation>& noestStations() {
  // Built on the first call; a second thread arriving meanwhile waits until it is ready. Each row
  // holds QStringViews, which point at text without owning it. That works because the literals
  // live as long as the program; a row made from a temporary QString would point at freed memory.
  // The order of rows carries meaning: the filter below keeps it, and a request without a station
  // gets the first one of its wilaya, so a row placed above "16A" would change the default for 16.
  static const QList<NoestStation> table{
    {u"01A", u"Adrar", u"Cité les palmier en face l'hopital"},
    {u"02A", u"Chlef", u"Rue Lac des Forêts (À côté du CNRC)"},
    {u"03A", u"Laghouat", u"Cité Al Ouiam (En face la mosquée Hammani )"},
    {u"03B", u"Laghouat (Aflou)", u"Rue Al-Gaada, à côté de la boulangerie Belkhair"},
    {u"04A", u"Oum El Bouaghi (Ain Mlila)", u"Ain Mlila Cité 12 logements en face CEM belaabed"},
    {u"05A", u"Batna", u"Cité meddour kchida en face les batiments 500"},
    {u"05B", u"Batna (Barika)", u"Quartier CHAABANI , en face notaire Bachir Farhani, a coté Algerie Telecom"},
    {u"06A", u"Bejaïa", u"rue des frères Tabet ,a 20 mètres de l'hôtel Golden H en face la nouvelle promotion nid d'abeille."},
    {u"06B", u"Bejaïa (Akbou)", u"Rue hibouche – arafou En face de djurdjura cars et alliance assurance"},
    {u"07A", u"Biskra", u"Cite 70 logement block 04 devant hotel Morris"},
    {u"08A", u"Béchar", u"Cité 622 Logement Al Badr N°02 - Bloc 52 (derière la radio EL SAOURA / En face la protection civile)"},
    {u"09A", u"Blida", u"El ramoule à côté de la nouvelle gare routière"},
    {u"09B", u"Blida « Boufarik »", u"La résidence Belkbir en face la salle des fetes Layalina"},
    {u"10A", u"Bouira", u"Villa hamzaoui, ammar khodja , bouira"},
    {u"11A", u"Tamanrasset", u"مولاي عومار طريق دائرة مقابل العشاب – مالطا"},
    {u"12A", u"Tébessa", u"Boulvard Houari Boumedien( proche de la banque AGB), Tébessa"},
    {u"13A", u"Tlemcen", u"Les Dhalias 426 El kiffane, tlemcen"},
    {u"13B", u"Tlemcen (Maghnia)", u"Ouled ben saber, À côté restaurant Rais"},
    {u"14A", u"Tiaret", u"Cite Kaid Ahmed 500 Logements - Batiment 20 N°14KA20C2, Tiaret"},
    {u"15A", u"Tizi Ouzou", u"Cité 450 Logements, Nouvelle Ville enface la salle des fetes lilya"},
    {u"15B", u"Tizi Ouzou (Azazga)", u"Route nationale N= 12 taddart"},
    {u"16A", u"Alger « Bir mourad Rais »", u"02, Lotissement Beau Séjour, Bir Mourad Raïs"},
    {u"16B", u"Alger « Bab Ezzouar »", u"Cite 2038 Logements - Batiment 43 - RDC, Bab Ezzouar"},
    {u"16C", u"Alger « Chéraga »", u"Place Iben Badis N° 03 - RDC , Chéraga"},
    {u"16D", u"Alger « Reghaia »", u"822 Logmts LPP Amirouche Batiment A7 N°04 rez-de-chaussée ,Reghaia"},
    {u"16E", u"Alger « Centre - Sacré-Cœur »", u"22 Rue Hocine BELADJEL, Sacré-Cœur, Alger Centre, (En face la banque BADR)"},
    {u"16F", u"Alger « Baba Hassen »", u"Cité Cherchali Boualam, À côté de croissant rouge, Baba Hassen"},
    {u"16G", u"Alger « Baraki »", u"Baraki, route de Larbaâ, entre la mosquée El Bachir El Ibrahimi et le commissariat de la circonscription administrative."},
    {u"17A", u"Djelfa", u"Cité BOUTRIFIS en face la gendarmerie"},
    {u"18A", u"Jijel", u"rue26, Avenue Kaoula Mokhtar, cita sans intérdit , Hay IDARI"},
    {u"19A", u"Sétif", u"Cité Mesoudi Edhouadi 1014-614 Logement (En face la gare Didouche Mourad)"},
    {u"19B", u"Sétif (El Eulma)", u"Cité Tassahoumi, 160 Logements - Bâtiment 11, el eulma Caffé Wahib"},
    {u"19C", u"Sétif (Ain Oulmene)", u"En face CEM Douhil Abdul Hamid,"},
    {u"19RE", u"Sétif (Guidjel)", u"La zone industrielle, en face du groupe SADI et à côté de la moussala d'El Takwa"},
    {u"20A", u"Saïda", u"Cité Riad en face Maison de l'Environnement"},
    {u"21A", u"Skikda", u"Rue Mohammed Namou,en face la direction sonalgaz fobor la monté de hammam deradji"},
    {u"22A", u"Sidi bel abbès", u"Rue CPR , En face Masjid El Ansar - حي بني عامر ، مقابل مسجد الانصار"},
    {u"23A", u"Annaba", u"Rue Djemila, Saint Claud (À côté de la mosqué Badr)"},
    {u"24A", u"Guelma", u"Cité 19 Juin - Numéro 02, en face marché Elbaraka"},
    {u"25A", u"Constantine (Zouaghi)", u"Cité Tlemcen Zouaghi (En face de la gendarmerie)"},
    {u"25B", u"Constantine (Ali Mendjeli)", u"En face de Sarl Natura pro Algérie/entre deux salles des fétés el baraka et méga"},
    {u"25C", u"Constantine", u"rue bouleli ahcéne  BELLE VUE a coté de la banque BNP Paribas"},
    {u"26A", u"Médéa", u"Cité Ennasr (Près du pôle universitaire et Sonelgaz)"},
    {u"27A", u"Mostaganem", u"La pépinière en face la glacière juste à côté de la libraire BENALIOUA ( cité AKID AMIROUCHE boulevard NAFOUSSI OTHMAN)"},
    {u"28A", u"M'sila", u"Rue Ichbilia (En face l'université de M'Sila)"},
    {u"28B", u"M'sila (Bousaada)", u"Cité El Bader (ESTTIH) a coté de L'annexe de L'APC ,Bousaada"},
    {u"29A", u"Mascara (Mohammadia)", u"Rue Larbi Ben M'hidi, a coté de l'agence de Barigou,"},
    {u"29B", u"Mascara (Ville)", u"Rue d'oran , colonel Amirouche , lot 112 N° 07 local 06 ,a coté de hadj Grrifa"},
    {u"30A", u"Ouargla", u"Sidi Abdelkader, derrière la maison de jeune"},
    {u"31A", u"Oran (Maraval)", u"Cité 1004 Logements SN B/T1 - Rez-De- Chaussée - Coté Droit 1, en face stade la radieuse maraval, oran"},
    {u"31B", u"Oran (Bir El Djir)", u"Coopérative Immobilière Dar El Amel - N°14 - Local1 RC"},
    {u"31C", u"Oran (Gambita)", u"Gambetta En face arrêt de bus 51 et 11 de (dispensaire cave-gay)"},
    {u"32A", u"El Bayadh", u"Cité jolie vue (Al-Mandhar Al-Jamil), à côté de la Direction de la distribution d'électricité et de gaz"},
    {u"33A", u"Illizi", u"(À côté de la wilaya / Près de boulangerie Ben Ziar)"},
    {u"34A", u"Bordj Bou Arreridj", u"Rue Tabet Salah Bordj Bou Arreridj (Devant la maison de finance)"},
    {u"35A", u"Boumerdès", u"Cité mimouza en face la piscine olympique Boumerdes"},
    {u"35B", u"Boumerdès (Ouled Moussa)", u"La zone industrielle d'Ouled Moussa"},
    {u"36A", u"El Taref", u"City center ( centre commerciale zaydi 1er étage N°10 )wilaya etEl taref"},
    {u"37A", u"Tindouf", u"Magasin N°03 cité Al-Qasabi, Section 14, Groupement Immobilier N° 165, Commune de Tindouf"},
    {u"38A", u"Tissemsilt", u"Résidence kaidi (promotion) ancien arrêt des taxis"},
    {u"39A", u"El Oued", u"Cité Al-Rimal, Commune El Oued wilaya El Ouadi (la route menant au tribunal)"},
    {u"40A", u"Khenchela", u"Rue du poid lourd à coté de la clinique du dialyse Messai -Khenchela-"},
    {u"41A", u"Souk ahres", u"En face radio souk ahras et l laboratoire des analyses Taghest"},
    {u"42A", u"Tipaza", u"Cité Mohammed Bougara, a coté de ecole privé DAYA Shcool"},
    {u"43A", u"Mila", u"chateau d'eau en face protection civile"},
    {u"43B", u"Mila (Chelghoum El aid)", u"Rue 1er Nouvembre 1954 Chelghoum El aid (hotel Rhumel)"},
    {u"44A", u"Ain Defla", u"Cité Nadjem (En face de Taxi Aissam)"},
    {u"44B", u"Ain Defla (Khemis miliana)", u"Cité Ahmed ben Abd Allah commune khemismiliana wilaya de Ain defla"},
    {u"45A", u"Naâma (Mécheria)", u"Centre-Ville (En face de de la Daira), Mécheria"},
    {u"46A", u"Aïn Témouchent", u"22A cité des oliviers ain témouchnet 46000(en face du parking de la  wilaya)"},
    {u"47A", u"Ghardaïa", u"Rue principale Hadj Messaoud en face la branche municipale, Haj Masoud"},
    {u"48A", u"Relizane", u"Cité 31 logmt en face la justice, a coté de la banque societé général algerie"},
    {u"49A", u"Timimoun", u"cité MAHDJOUB N° de la porte 16 , Timimoun en face le stade et SAA"},
    {u"51A", u"Ouled Djellal", u"تحت فندق ترنزيت نجانبة الحماية المدنية ولاد جلال /   Rez-de-chaussée de l'hôtel Transit, à côté de la protection civile d'Ouled Djellal."},
    {u"52A", u"BENI ABBES", u"A coté la wilaya BENI ABBES , en face LAPIWI ( المجلس الشعبي الولائي  ("},
    {u"53A", u"In Salah", u"Centre-Ville (Entre la poste et lle CNRC)"},
    {u"55A", u"Touggourt", u"Cité Sidi Abdeslam (Près de la banque BEA), Touggourt"},
    {u"58A", u"El Meniaa", u"Rue de l'unite African (À côté de la boulangerie Boussaid) Il se trouve à 20 mètres de la mosquée saad beno abi elouas"},
  };
  return table;
}

// Walks the whole table on each call and gives a new list, empty when nothing matches. The copied
// entries view the same literals as the table, so the texts are not duplicated and the caller may
// keep the list. A negative number cannot match, since no sign is ever read from a key.
QList<NoestStation> noestStationsOfWilaya(qint64 wilaya) {
  QList<NoestStation> found;
  for (const NoestStation& station : noestStations()) {
    // Starts empty for each station; kept across rows, "01" and "02" would run together as "0102".
    QString digits;
    // Gathers the digits wherever they stand and skips the letters, so keys with one or two
    // letters work alike: "19RE" leaves "19", just as "19A" does. A digit after the letters would
    // be joined on, "16A2" reading as 162, so a new key must carry the digits of its wilaya and no
    // others.
    for (const QChar c : station.key)
      if (c >= u'0' && c <= u'9') digits.append(c);
    // The conversion is in base 10, so a leading zero has no octal meaning: "08" is 8. For wilaya
    // 19 the rows 19A, 19B, 19C and 19RE pass, in that order; for 50 none does. Text without
    // digits would convert to 0, so a key of letters alone would answer to wilaya 0; the table has
    // no such key.
    if (digits.toLongLong() == wilaya) found.append(station);
  }
  return found;
}

}  // namespace ravureda
