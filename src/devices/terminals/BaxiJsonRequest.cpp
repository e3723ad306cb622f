/*
 * Sends one JSON question to the payment terminal and holds a modal window open until the answer,
 * a cancellation or a lost connection closes it. The Execute methods send through sendRequest and
 * then run the dialog; events arrive in controlEvent, and OnJsonReceived logs the answer with
 * personal values blanked before takeAnswer picks out the number. fCurrentBaxiJsonFunc ties the
 * two halves together, as it tells which question an answer belongs to. At most one of baxi_ and
 * dotNet_ is set, and it decides how calls are sent and how event arguments are read.
 */
#include "devices/terminals/BaxiJsonRequest.h"

#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"

#include <nlohmann/json.hpp>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using Json = nlohmann::ordered_json;

namespace {
const QString cancelledByCustomer = QStringLiteral("Avbrutt av kunde");

// Members whose values identify a card or a person.
bool isPersonalKey(const std::string& key)
{
    // Names are compared exactly and in lower case. A message that carries personal data under
    // another name needs that name added here before it is logged.
    static const std::initializer_list<const char*> keys{"cardid", "memberid",    "value", "pan", "track2",
                                                         "phone",  "phonenumber", "email", "name"};
    for (const char* k : keys)
        if (key == k)
            return true;
    return false;
}

// Changes the tree in place at every depth: {"keys":[{"memberid":"77"}]} becomes
// {"keys":[{"memberid":"***"}]}. Member names stay, so the log still shows the shape of the
// answer.
void blankPersonal(Json& node)
{
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            // Only strings and numbers are replaced. An object or array under a personal name is
            // walked instead, and its own members are judged by their names.
            if (isPersonalKey(it.key()) && (it->is_string() || it->is_number()))
                *it = "***";
            else
                blankPersonal(*it);
        }
    } else if (node.is_array()) {
        for (Json& element : node)
            blankPersonal(element);
    }
}

// Follows the names downwards and gives null as soon as a step is missing or is not an object. The
// result points into node, so it must not be used after node is gone.
const Json* member(const Json& node, std::initializer_list<const char*> path)
{
    const Json* at = &node;
    for (const char* name : path) {
        // Needed before the lookup below, since operator[] on a const nlohmann object must not be
        // given a missing key.
        if (!at->is_object() || !at->contains(name))
            return nullptr;
        at = &(*at)[name];
    }
    return at;
}

// Null and values of other types give an empty string, so callers treat a missing member and one
// of the wrong type alike.
QString text(const Json* node)
{
    return node && node->is_string() ? QString::fromStdString(node->get<std::string>()) : QString();
}
} // namespace

TfrmBaxiJsonRequest::TfrmBaxiJsonRequest(TBaxiBankTerminal* baxi, BaxiJsonServices services, QWidget* parent)
    : TfrmBaxiJsonRequest(baxi, nullptr, std::move(services), parent)
{}

// A driver of another family is replaced by null, so the window neither sends to it nor takes over
// its events.
TfrmBaxiJsonRequest::TfrmBaxiJsonRequest(TBaxiDotNetBankTerminal* dotNet, BaxiJsonServices services,
                                         QWidget* parent)
    : TfrmBaxiJsonRequest(nullptr, dotNet && dotNet->family() == bttBaxiDotNet ? dotNet : nullptr,
                          std::move(services), parent)
{}

// The terminal is only borrowed and must outlive the window, because the destructor still uses it.
// In services_, textLog may be empty, but getId and prompter are used without a check.
TfrmBaxiJsonRequest::TfrmBaxiJsonRequest(TBaxiBankTerminal* baxi, TBaxiDotNetBankTerminal* dotNet,
                                         BaxiJsonServices services, QWidget* parent)
    : QDialog(parent)
    , baxi_(baxi)
    , dotNet_(dotNet)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmBaxiJsonRequest"));
    setWindowTitle(QStringLiteral("Bember medlem"));
    lblStatus = new QLabel(QStringLiteral("status"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setFixedSize(320, 60);
    btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    // On the BAXI control nothing is sent while its LocalMode property is 1; the .NET library gets
    // the cancel on every click. The click itself does not close the window.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // The terminal's answer, normally a cancelled result, closes the window.
        if ((baxi_ && baxi_->control().intProperty(QStringLiteral("LocalMode")) != 1) || dotNet_)
            sendCancel();
    });
    // The previous listener is kept so that the destructor can put it back. Windows on the same
    // control must therefore be destroyed in the reverse order of their creation.
    if (baxi_)
        fOldEvents = baxi_->control().setEventSink(this);
    else if (dotNet_)
        fOldEvents = dotNet_->control().setEventSink(this);
}

TfrmBaxiJsonRequest::~TfrmBaxiJsonRequest()
{
    if (baxi_)
        baxi_->control().setEventSink(fOldEvents);
    else if (dotNet_)
        dotNet_->control().setEventSink(fOldEvents);
}

// The request goes out before exec starts the dialog's event loop. An exception from sendRequest
// thus reaches the caller without the window having been run.
QString TfrmBaxiJsonRequest::ExecuteGetCardId()
{
    sendRequest(cjbfGetMember);
    return exec() == QDialog::Accepted ? MemberNumber : QString();
}

QString TfrmBaxiJsonRequest::ExecuteGetPhoneNumber()
{
    sendRequest(cjbfGetPhoneNumber);
    return exec() == QDialog::Accepted ? PhoneNumber : QString();
}

// A requestId of 42 is sent as the string "42", and <cardid> goes out literally. Json::array is
// needed for the lists, since nlohmann reads a bare brace list of pairs that start with a string
// as an object.
QString TfrmBaxiJsonRequest::memberRequest(qint64 requestId)
{
    const Json message = {{"da",
                           {{"ver", "1.0"},
                            {"type", 101},
                            {"action", 102},
                            {"ra2t", {{"ver", "1.0"}, {"query", Json::array({{{"mode", 4}}})}}},
                            {"ra2dam",
                             {{"ver", "2.0"},
                              {"requestid", std::to_string(requestId)},
                              {"getprimarykey",
                               {{"asset",
                                 {{"template", {{"name", "vazuzivor006"}}},
                                  {"keys", Json::array({{{"cardid", "<cardid>"}}})}}}}}}}}}};
    return QString::fromStdString(message.dump());
}

// The id 7 given here is the one takeAnswer looks for among the results, so the two must change
// together.
QString TfrmBaxiJsonRequest::phoneNumberRequest()
{
    const Json message = {
        {"da",
         {{"ver", "1.0"},
          {"type", 998},
          {"action", 3},
          {"ra2t",
           {{"ver", "1.0"},
            {"query", Json::array({{{"id", 7}, {"mode", 1}, {"target", 1}, {"max", 8}, {"min", 8}}})}}}}}};
    return QString::fromStdString(message.dump());
}

QString TfrmBaxiJsonRequest::redacted(const QString& json)
{
    // The last argument turns parse exceptions off; bad input comes back as a discarded value
    // instead.
    Json parsed = Json::parse(json.toStdString(), nullptr, false);
    // Text that cannot be parsed cannot be blanked by member name, so only its length is given:
    // "hello" becomes "(ikke JSON, 5 tegn)".
    if (parsed.is_discarded())
        return QStringLiteral("(ikke JSON, %1 tegn)").arg(json.size());
    blankPersonal(parsed);
    return QString::fromStdString(parsed.dump());
}

void TfrmBaxiJsonRequest::sendRequest(int function)
{
    // An answer is matched to its question only by fCurrentBaxiJsonFunc, so a second request
    // before the first answer would mix them up.
    if (fCurrentBaxiJsonFunc != cjbfNone)
        throw Exception(QStringLiteral("Baxi function call already in progress"));
    if (services_.textLog)
        services_.textLog(QStringLiteral("Sending Baxi Json Request: %1").arg(function));
    const qint64 requestId = services_.getId(QStringLiteral("BAXI_REQUEST_ID"));
    QString message;
    if (function == cjbfGetMember) {
        lblStatus->setText(QStringLiteral("Leter etter medlem, sett inn kort..."));
        message = memberRequest(requestId);
    } else if (function == cjbfGetPhoneNumber) {
        lblStatus->setText(QStringLiteral("Registrerer nytt medlem, skriv in tlf..."));
        message = phoneNumberRequest();
    } else {
        throw Exception(QStringLiteral("Unkonwn baxi function %1").arg(function));
    }
    // Set after the message is built, so an unknown function leaves the window free, and before
    // the call, so an answer arriving during the call is recognised.
    fCurrentBaxiJsonFunc = TCurrentJsonBaxiFunction(function);
    if (baxi_)
        baxi_->control().call(QStringLiteral("SendJson"), {message});
    else if (dotNet_)
        dotNet_->BaxiCtrl().SendJson(message);
}

void TfrmBaxiJsonRequest::dotNetEvent(const QString& name, const QStringList& args)
{
    if (name == QLatin1String("OnJsonReceived")) {
        OnJsonReceived(args.value(0));
    } else if (name == QLatin1String("OnDisplayText")) {
        // The terminal's own prompts replace the status text, so the clerk can follow what the
        // customer sees.
        lblStatus->setText(args.value(0));
    } else if (name == QLatin1String("OnLocalMode") && args.value(1).toInt() == 2) {
        // The .NET event carries the result as its second argument, the BAXI control as its first.
        // A missing argument reads as 0 and so does not count as cancelled.
        lblStatus->setText(cancelledByCustomer);
        // The pause leaves the text readable before the window closes. Since the window is the
        // timer's context object, the call is dropped if the window is destroyed first.
        QTimer::singleShot(cancelPauseMs_, this, [this] { done(QDialog::Rejected); });
    } else if (name == QLatin1String("ConnectionLost")) {
        done(QDialog::Rejected);
    }
}

void TfrmBaxiJsonRequest::controlEvent(const QString& name, const QStringList& args)
{
    if (dotNet_) {
        dotNetEvent(name, args);
        return;
    }
    if (name == QLatin1String("JsonReceived")) {
        OnJsonReceived(args.value(0));
    } else if (name == QLatin1String("LocalMode") && args.value(0).toInt() == 2) {
        lblStatus->setText(cancelledByCustomer);
        QTimer::singleShot(cancelPauseMs_, this, [this] { done(QDialog::Rejected); });
    } else if (name == QLatin1String("ConnectionLost")) {
        done(QDialog::Rejected);
    }
}

void TfrmBaxiJsonRequest::OnJsonReceived(const QString& json)
{
    // Member numbers and phone numbers stay out of the log.
    if (services_.textLog)
        services_.textLog(QStringLiteral("Baxi.NET JSON Response: ") + redacted(json.trimmed()));
    // Taken and cleared in one step, before the answer is judged. A further answer without a new
    // request then counts as cjbfNone, which takeAnswer refuses.
    const int function = std::exchange(fCurrentBaxiJsonFunc, cjbfNone);
    try {
        if (takeAnswer(function, json.trimmed()))
            done(QDialog::Accepted);
    } catch (const Exception& e) {
        services_.prompter->showMessage(e.message(), TMsgDlgType::mtConfirmation);
        if (dotNet_ && services_.textLog)
            services_.textLog(QStringLiteral("Kunne ikke finne BaxiJsonRequest medlem, ") + e.message());
        // The window stays open after an error; it is the terminal's reaction to the cancel,
        // arriving in controlEvent, that closes it.
        sendCancel();
    }
}

// Has three outcomes: true with MemberNumber or PhoneNumber filled in, false when the customer
// cancelled, and an exception for an answer that cannot be used. After false the window waits for
// the terminal's result event to close it.
bool TfrmBaxiJsonRequest::takeAnswer(int function, const QString& json)
{
    const Json answer = Json::parse(json.toStdString(), nullptr, false);
    if (answer.is_discarded())
        throw Exception(QStringLiteral("Ugyldig svar fra betalingsterminalen"));
    if (function == cjbfGetMember) {
        const QString status = text(member(answer, {"da", "statustext"}));
        // A missing or empty status counts as a cancellation, not as an error; another text than
        // OK is raised with the status in the message.
        if (status.isEmpty()) {
            lblStatus->setText(cancelledByCustomer);
            return false;
        }
        if (status != QLatin1String("OK"))
            throw Exception(QStringLiteral("Feil under henting av medlem, ") + status);
        const Json* keys = member(answer, {"da", "dam2ra", "getprimarykey", "asset", "keys"});
        if (!keys || !keys->is_array())
            throw Exception(QStringLiteral("Unexpected json response from baxi (missing keys)"));
        // The first entry with a non-empty memberid wins: [{"cardid":"1"},{"memberid":"77"}] gives
        // 77.
        for (const Json& key : *keys) {
            const QString memberId = text(member(key, {"memberid"}));
            if (!memberId.isEmpty()) {
                MemberNumber = memberId;
                return true;
            }
        }
        throw Exception(QStringLiteral("Missing member number from baxi response"));
    }
    if (function == cjbfGetPhoneNumber) {
        const Json* results = member(answer, {"da", "t2ra", "results"});
        if (!results || !results->is_array()) {
            lblStatus->setText(cancelledByCustomer);
            return false;
        }
        for (const Json& result : *results) {
            const Json* id = member(result, {"id"});
            // The type is checked before get, so a result whose id is the string "7" is passed
            // over without a type error.
            if (id && id->is_number_integer() && id->get<int>() == 7) {
                PhoneNumber = text(member(result, {"value"}));
                // An empty value ends the search and leads to the missing-number exception below;
                // later results are not tried.
                if (PhoneNumber.isEmpty())
                    break;
                return true;
            }
        }
        throw Exception(QStringLiteral("Missing phone number from baxi response"));
    }
    throw Exception(QStringLiteral("In callback: unknown baxi function %1").arg(function));
}

// Both libraries get the same administration code, the control as text and the .NET library as a
// number. Without a terminal nothing happens.
void TfrmBaxiJsonRequest::sendCancel()
{
    if (baxi_)
        baxi_->control().call(QStringLiteral("Administration"), {QString::number(12594)});
    else if (dotNet_)
        dotNet_->BaxiCtrl().Administration({QStringLiteral("0000"), 12594});
}

#include "moc_BaxiJsonRequest.cpp"
